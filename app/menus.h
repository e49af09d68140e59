#pragma once

#include <QString>

class QAction;
class QMainWindow;
class QWidget;

namespace tavrin {

// Whether the program runs on macOS, which decides its menus and shortcuts.
bool running_on_macos();

// The program's commands, each one action that menus, buttons and context menus share, so that
// an entry's shortcut and its enabled state are the same wherever it shows. The object name of
// each action is its member's name followed by "_action" ("export_action" for export_all).
struct ProgramActions {
  QAction* open;
  QAction* reload;
  QAction* export_all;
  QAction* export_selected;
  QAction* export_sides;
  QAction* export_two_up_sides;
  QAction* export_breakdown;
  QAction* preferences;
  QAction* about;
  QAction* quit;
};

// Gives the window its menu bar and the commands' actions, connected to nothing: the window
// connects them.
//
// On macOS: the application menu ("About Tavrin", "Preferences...") and the menu "File" (open,
// reload, export, export selected, export breakdown), with Cmd+, Cmd+O Cmd+R Cmd+E and Cmd+Shift+E
// working in every window of the program that shares them (share_program_shortcuts). The system
// puts its own quit entry into the application menu. Elsewhere: one menu "Tavrin" ("About Tavrin",
// "Preferences...", "Exit"); the shortcuts Ctrl+O Ctrl+R Ctrl+E Ctrl+Shift+E and Ctrl+Q work while
// the main window is the active one. "Export Sides..." and "Export Two-up Sides..." are in no menu
// and have no shortcut; the window places them.
//
// The shortcuts work whatever widget has the focus: an entry that would take one of their keys
// for itself (Ctrl+E moves to the end of the line under X11's key bindings) leaves it to them.
ProgramActions build_menus(QMainWindow* window, bool macos);

// "text (Ctrl+E)" with the action's shortcut as the system writes it, or the text alone when the
// action has none: for tool tips, which tell the keys of a button's command.
QString with_shortcut(const QString& text, const QAction* action);

// Makes the program-wide shortcuts work in a window of the program that blocks the main window
// while it is open (a modal dialog): Qt matches a shortcut only through a widget that its action
// belongs to and that no modal window blocks.
void share_program_shortcuts(const ProgramActions& actions, QWidget* window);

}  // namespace tavrin
