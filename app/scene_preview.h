#pragma once

#include <QString>

#include "tavrin/script_session.h"

class QWidget;

namespace tavrin {

// Shows the scene parts of the session's row with this key (ScriptSession::parts_of) in a window
// of its own, tied to the main window but not modal: their texts in a fixed-pitch font, joined as
// the export joins them, each heading line in bold, titled "Scene {key} - {file name}". The text
// can be selected and copied, not changed; Escape closes the window, which then deletes itself.
//
// The window is sized to its text, within the screen's free area, and opens beside the main
// window where the screen has room. A row of the same script that a window already shows gets
// that window again, its text brought up to date and raised, rather than a second one.
// The window's object name is "scene_preview".
//
// Throws std::runtime_error, opening nothing, when the script has no part of the row.
void show_scene_preview(QWidget* main_window, const ScriptSession& session, const QString& row_key);

}  // namespace tavrin
