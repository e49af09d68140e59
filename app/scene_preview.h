#pragma once

#include <QString>

#include <vector>

#include "engine/scene_export.h"

class QWidget;

namespace tavrin {

// Opens a window of its own, tied to the main window but not modal, that shows the scene parts'
// texts in a fixed-pitch font, joined as the export joins them, each heading line in bold. The
// text can be selected and copied, not changed. Escape closes the window, which then deletes
// itself. Its object name is "scene_preview".
void open_scene_preview(QWidget* main_window, const QString& title,
                        const std::vector<ScenePart>& parts);

}  // namespace tavrin
