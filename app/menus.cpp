// The menu bar and the program's commands as actions with their shortcuts.
#include "app/menus.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSysInfo>

#include <initializer_list>
#include <vector>

namespace tavrin {

namespace {

class Menus {
  Q_DECLARE_TR_FUNCTIONS(Menus)

 public:
  // Each action belongs to the menu that shows it, or else to the window.
  static ProgramActions create_actions(QMainWindow* window) {
    const auto action = [window](const QString& text, const char* name) {
      auto* created = new QAction(text, window);
      created->setObjectName(QLatin1String(name));
      return created;
    };
    return {
        .open = action(tr("Open Script..."), "open_action"),
        .reload = action(tr("Reload Script"), "reload_action"),
        .export_all = action(tr("Export Files..."), "export_action"),
        .export_selected = action(tr("Export Selected Scenes..."), "export_selected_action"),
        .export_sides = action(tr("Export Sides..."), "export_sides_action"),
        .export_two_up_sides = action(tr("Export Two-up Sides..."), "export_two_up_sides_action"),
        .export_breakdown = action(tr("Export Breakdown..."), "export_breakdown_action"),
        .preferences = action(tr("Preferences..."), "preferences_action"),
        // Not taken from the window's title, which names the open script.
        .about = action(tr("About Tavrin"), "about_action"),
        .quit = action(tr("Exit"), "quit_action"),
    };
  }

  static void add_menu(QMenuBar* menu_bar, const QString& title,
                       std::initializer_list<QAction*> entries) {
    QMenu* menu = menu_bar->addMenu(title);
    for (QAction* entry : entries) {
      if (entry == nullptr) {
        menu->addSeparator();
      } else {
        entry->setParent(menu);
        menu->addAction(entry);
      }
    }
  }
};

// Takes the program's keys from whatever widget has the focus: Qt offers a key to the focused
// widget first, and an entry would keep some of them for its own editing.
class ProgramKeys : public QObject {
 public:
  ProgramKeys(const ProgramActions& actions, QObject* parent) : QObject(parent) {
    for (QAction* action : {actions.open, actions.reload, actions.export_all,
                            actions.export_selected, actions.preferences, actions.quit}) {
      if (!action->shortcut().isEmpty()) {
        keyed_.push_back(action);
      }
    }
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ShortcutOverride) {
      const auto* key = static_cast<const QKeyEvent*>(event);
      const QKeySequence pressed(QKeyCombination(key->modifiers() & ~Qt::KeypadModifier,
                                                 static_cast<Qt::Key>(key->key())));
      for (const QAction* action : keyed_) {
        if (action->shortcut() == pressed) {
          event->ignore();  // not the widget's: the shortcut takes it
          return true;
        }
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::vector<QAction*> keyed_;
};

// The same keys on every system: Qt::CTRL is Command on macOS.
void give_shortcuts(const ProgramActions& actions) {
  actions.open->setShortcut(Qt::CTRL | Qt::Key_O);
  actions.reload->setShortcut(Qt::CTRL | Qt::Key_R);
  actions.export_all->setShortcut(Qt::CTRL | Qt::Key_E);
  actions.export_selected->setShortcut(Qt::CTRL | Qt::SHIFT | Qt::Key_E);
}

// The about and preferences entries carry their menu roles, by which Qt moves them into the
// application menu. Each shortcut belongs to its entry's action, so that a press runs the command
// once, through the native menu or through Qt's shortcut map.
void build_macos_menus(QMenuBar* menu_bar, const ProgramActions& actions) {
  actions.about->setMenuRole(QAction::AboutRole);
  actions.preferences->setMenuRole(QAction::PreferencesRole);
  actions.preferences->setShortcut(Qt::CTRL | Qt::Key_Comma);
  Menus::add_menu(menu_bar, QString(), {actions.about, nullptr, actions.preferences, nullptr});
  Menus::add_menu(menu_bar, Menus::tr("File"),
                  {actions.open, actions.reload, nullptr, actions.export_all,
                   actions.export_selected, actions.export_breakdown});
  for (QAction* action : {actions.preferences, actions.open, actions.reload, actions.export_all,
                          actions.export_selected}) {
    action->setShortcutContext(Qt::ApplicationShortcut);
  }
}

// The commands without a menu entry work through the main window, which carries their actions.
// On macOS the system's own quit entry has Command Q.
void build_other_menus(QMainWindow* window, QMenuBar* menu_bar, const ProgramActions& actions) {
  actions.quit->setShortcut(Qt::CTRL | Qt::Key_Q);
  Menus::add_menu(menu_bar, Menus::tr("Tavrin"),
                  {actions.about, nullptr, actions.preferences, nullptr, actions.quit});
  window->addActions({actions.open, actions.reload, actions.export_all, actions.export_selected});
}

}  // namespace

bool running_on_macos() {
  return QSysInfo::kernelType() == QLatin1String("darwin");
}

ProgramActions build_menus(QMainWindow* window, bool macos) {
  const ProgramActions actions = Menus::create_actions(window);
  give_shortcuts(actions);
  auto* menu_bar = new QMenuBar;
  if (macos) {
    build_macos_menus(menu_bar, actions);
  } else {
    build_other_menus(window, menu_bar, actions);
  }
  window->setMenuBar(menu_bar);
  qApp->installEventFilter(new ProgramKeys(actions, window));
  return actions;
}

QString with_shortcut(const QString& text, const QAction* action) {
  const QKeySequence keys = action->shortcut();
  return keys.isEmpty() ? text
                        : Menus::tr("%1 (%2)").arg(text, keys.toString(QKeySequence::NativeText));
}

void share_program_shortcuts(const ProgramActions& actions, QWidget* window) {
  for (QAction* action : {actions.preferences, actions.open, actions.reload, actions.export_all,
                          actions.export_selected}) {
    if (action->shortcutContext() == Qt::ApplicationShortcut) {
      window->addAction(action);
    }
  }
}

}  // namespace tavrin
