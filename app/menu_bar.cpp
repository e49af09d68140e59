// The menu bar: on macOS the application menu, the menu "File" and the program-wide shortcuts;
// on other systems one menu under the program's name, without shortcuts.
#include <QCoreApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSysInfo>

#include <functional>

#include "app/tavrin_app.h"

namespace tavrin {

namespace {

QAction* add_command(QMenu* menu, const QString& text, std::function<void()> command) {
  QAction* action = menu->addAction(text);
  QObject::connect(action, &QAction::triggered, menu, std::move(command));
  return action;
}

}  // namespace

bool running_on_macos() {
  return QSysInfo::kernelType() == QLatin1String("darwin");
}

void TavrinApp::setup_menu_bar() {
  auto* menu_bar = new QMenuBar;
  if (macos) {
    setup_macos_menus(menu_bar);
  } else {
    setup_other_menus(menu_bar);
  }
  root->setMenuBar(menu_bar);
}

// The about and preferences entries carry their menu roles, by which Qt moves them into the
// application menu. Each shortcut belongs to its entry's action, so that a press runs the command
// once, through the native menu or through Qt's shortcut map. Qt::CTRL is Command on macOS.
void TavrinApp::setup_macos_menus(QMenuBar* menu_bar) {
  const auto bind_program_wide = [this](QAction* action, QKeyCombination keys) {
    action->setShortcut(keys);
    action->setShortcutContext(Qt::ApplicationShortcut);
    program_shortcuts.append(action);
  };

  QMenu* application_menu = menu_bar->addMenu(QString());
  add_command(application_menu, QStringLiteral("About ") + root->windowTitle(), [this] {
    show_about();
  })->setMenuRole(QAction::AboutRole);
  application_menu->addSeparator();
  QAction* preferences = add_command(application_menu, QStringLiteral("Preferences..."),
                                     [this] { show_preferences(); });
  preferences->setMenuRole(QAction::PreferencesRole);
  bind_program_wide(preferences, Qt::CTRL | Qt::Key_Comma);
  application_menu->addSeparator();

  QMenu* file_menu = menu_bar->addMenu(QStringLiteral("File"));
  bind_program_wide(
      add_command(file_menu, QStringLiteral("Open Script..."), [this] { select_input_file(); }),
      Qt::CTRL | Qt::Key_O);
  file_menu->addSeparator();
  bind_program_wide(
      add_command(file_menu, QStringLiteral("Export Files..."), [this] { process_script(); }),
      Qt::CTRL | Qt::Key_E);
  QAction* export_selected = add_command(file_menu, QStringLiteral("Export Selected Scenes..."),
                                         [this] { process_selected_scenes(); });
  export_selected_actions.append(export_selected);
  bind_program_wide(export_selected, Qt::CTRL | Qt::SHIFT | Qt::Key_E);
}

void TavrinApp::setup_other_menus(QMenuBar* menu_bar) {
  QMenu* menu = menu_bar->addMenu(QStringLiteral("Tavrin"));
  add_command(menu, QStringLiteral("About Tavrin"), [this] { show_about(); });
  menu->addSeparator();
  add_command(menu, QStringLiteral("Preferences..."), [this] { show_preferences(); });
  menu->addSeparator();
  add_command(menu, QStringLiteral("Exit"), &QCoreApplication::quit);
}

// Qt matches a shortcut only through a widget that its action belongs to and that no modal window
// blocks; a modal window of the program therefore carries the actions as well.
void TavrinApp::share_program_shortcuts(QWidget* window) const {
  window->addActions(program_shortcuts);
}

}  // namespace tavrin
