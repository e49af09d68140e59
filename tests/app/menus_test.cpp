#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <map>

#include "tests/app/app_fixture.h"

namespace tavrin::testing {
namespace {

class Menus : public AppTest {
 protected:
  // Each menu's entries by object name: "---" for a separator.
  std::map<QString, QStringList> menus() const {
    // The map sorts menus by title and so hides their order in the bar, which the test of the
    // menus checks by looking at the first one.
    std::map<QString, QStringList> described;
    for (const QAction* menu_action : root_->menuBar()->actions()) {
      QStringList entries;
      for (const QAction* action : menu_action->menu()->actions()) {
        entries << (action->isSeparator() ? "---" : action->objectName());
      }
      EXPECT_FALSE(menu_action->menu()->isTearOffEnabled());
      described[menu_action->text()] = entries;
    }
    return described;
  }

  // Searches everything below the main window, not just the menu bar. A wrong name fails with that
  // name in the message and gives null, so callers that read the result check it first.
  QAction* action(const char* name) const {
    auto* found = root_->findChild<QAction*>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }

  // The Ctrl modifier is always added, so callers name only the key and further modifiers. Some
  // commands start work that ends later, and settle is called so that the tests can look at the
  // outcome directly.
  void press(Qt::Key key, Qt::KeyboardModifiers more = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, Qt::ControlModifier | more);
    settle();
  }
};

TEST_F(Menus, EachSystemHasItsMenus) {
  const struct {
    bool macos;
    std::map<QString, QStringList> menus;
  } cases[] = {
      {true,
       {{"", {"about_action", "---", "preferences_action", "---"}},
        {"File",
         {"open_action", "reload_action", "---", "export_action", "export_selected_action",
          "export_breakdown_action"}}}},
      {false, {{"Tavrin", {"about_action", "---", "preferences_action", "---", "quit_action"}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.macos ? "macOS" : "other");
    start_app(c.macos);
    EXPECT_EQ(menus(), c.menus);
    EXPECT_EQ(root_->menuBar()->actions().front()->text(), c.macos ? "" : "Tavrin");
    if (c.macos) {  // by their roles Qt moves them into the application menu
      EXPECT_EQ(action("about_action")->menuRole(), QAction::AboutRole);
      EXPECT_EQ(action("preferences_action")->menuRole(), QAction::PreferencesRole);
    }
  }
}

// Qt shows Ctrl as Command on macOS. There the shortcuts work in every window of the program,
// elsewhere while the main window is the active one.
TEST_F(Menus, ActionsHaveTheirTextsAndShortcuts) {
  const struct {
    const char* name;
    const char* text;
    const char* macos_keys;
    const char* other_keys;
  } actions[] = {
      {"open_action", "Open Script...", "Ctrl+O", "Ctrl+O"},
      {"reload_action", "Reload Script", "Ctrl+R", "Ctrl+R"},
      {"export_action", "Export Files...", "Ctrl+E", "Ctrl+E"},
      {"export_selected_action", "Export Selected Scenes...", "Ctrl+Shift+E", "Ctrl+Shift+E"},
      {"export_sides_action", "Export Sides...", "", ""},
      {"export_two_up_sides_action", "Export Two-up Sides...", "", ""},
      {"preferences_action", "Preferences...", "Ctrl+,", ""},
      {"about_action", "About Tavrin", "", ""},
      {"quit_action", "Exit", "", "Ctrl+Q"},
  };
  for (const bool macos : {true, false}) {
    start_app(macos);
    for (const auto& a : actions) {
      SCOPED_TRACE(std::string(macos ? "macOS " : "other ") + a.name);
      const QAction* found = action(a.name);
      ASSERT_NE(found, nullptr);
      EXPECT_EQ(found->text(), a.text);
      const QString keys = macos ? a.macos_keys : a.other_keys;
      EXPECT_EQ(found->shortcut().toString(), keys);
      if (!keys.isEmpty()) {
        EXPECT_EQ(found->shortcutContext(), macos ? Qt::ApplicationShortcut : Qt::WindowShortcut);
      }
    }
  }
}

TEST_F(Menus, ActionsRunTheirCommands) {
  for (const bool macos : {true, false}) {
    SCOPED_TRACE(macos ? "macOS" : "other");
    start_app(macos);
    action("preferences_action")->trigger();
    ASSERT_NE(preferences_dialog(), nullptr);
    close_preferences();
    // Deletes the closed dialog now, or it would be counted together with the about box.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    action("about_action")->trigger();
    // Exactly one about box must have appeared, whether as a dialog of the main window or as a
    // recorded message.
    EXPECT_EQ(root_->findChildren<QDialog*>().size() + dialogs_->shown.size(), 1u);

    // If the about box was recorded as a message, it would stand beside the one expected from the
    // export below.
    dialogs_->shown.clear();
    action("open_action")->trigger();
    EXPECT_EQ(dialogs_->file_dialog_title, "Select Shooting Script");
    // Nothing was chosen in the file dialog, so there is still no script, and the export must say
    // so.
    action("export_action")->trigger();
    EXPECT_EQ(only_message().text, "Please select an input file");
  }
}

// On Linux and Windows the keys that browse, reload and export work in the main window, also
// while an entry has the keyboard focus; the preferences have no key.
TEST_F(Menus, OtherSystemsShortcutsWorkInTheMainWindow) {
  start_app(false);
  show_main_window();
  const QString script = write_file("pilot.txt", "1 INT. A 1\n2 INT. B 2\n");
  // A line edit sees keys before shortcuts do and may claim some of them for editing. Both entries
  // are tried, to show that it leaves these to the program.
  for (QLineEdit* entry : {search_entry(), script_field()}) {
    SCOPED_TRACE(entry == search_entry() ? "search entry" : "script entry");
    entry->setFocus();
    // The focus may change only once events are handled, and the keys go to whatever widget has
    // it.
    ASSERT_TRUE(QTest::qWaitFor([entry] { return entry->hasFocus(); }));
    dialogs_->shown.clear();

    dialogs_->file_answers = {script};
    press(Qt::Key_O);
    // The queued answer has been used, so the key did open the file dialog.
    EXPECT_TRUE(dialogs_->file_answers.empty());
    EXPECT_EQ(shown_scene_numbers(), (QStringList{"1", "2"}));

    // Changes the file on disk behind the program's back. The list can grow from two scenes to
    // three only if the reload reads the file again.
    write_file("pilot.txt", "1 INT. A 1\n2 INT. B 2\n3 INT. C 3\n");
    press(Qt::Key_R);
    EXPECT_EQ(shown_scene_numbers(), (QStringList{"1", "2", "3"}));

    press(Qt::Key_E);
    ASSERT_EQ(dialogs_->shown.size(), 1u);
    EXPECT_TRUE(dialogs_->shown.front().text.startsWith("Export completed!"));

    press(Qt::Key_Comma);
    EXPECT_EQ(preferences_dialog(), nullptr);
    // Puts the two scenes back, as the second round opens the same file and expects rows 1 and 2
    // again.
    write_file("pilot.txt", "1 INT. A 1\n2 INT. B 2\n");
  }
}

// An entry may keep one of the program's keys for its own editing: under X11's key bindings a
// line edit moves to the end of its line on Ctrl+E. The program's keys stay the program's, whatever
// widget has the focus.
TEST_F(Menus, ShortcutsWinOverTheFocusedWidgetsOwnKeys) {
  // Stands in for the platform's key bindings: asks for every key before the shortcuts see it.
  class KeepsEveryKey : public QObject {
   public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
      }
      return false;
    }
  };
  start_app(false);
  show_main_window();
  choose_script(write_file("pilot.txt", "1 INT. A 1\n2 INT. B 2\n"));
  click_row("2");
  QObject::disconnect(action("quit_action"), nullptr, qApp, nullptr);  // counted, not quitting
  QSignalSpy quit(action("quit_action"), &QAction::triggered);
  for (QLineEdit* entry : {search_entry(), script_field()}) {
    SCOPED_TRACE(entry->objectName().toStdString());
    KeepsEveryKey keeps(entry);
    entry->installEventFilter(&keeps);
    entry->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([entry] { return entry->hasFocus(); }));
    dialogs_->shown.clear();
    press(Qt::Key_E);
    ASSERT_EQ(dialogs_->shown.size(), 1u);
    EXPECT_TRUE(
        dialogs_->shown.front().text.startsWith("Export completed!\n\nTotal scene files "
                                                "created: 2\n"));
    press(Qt::Key_E, Qt::ShiftModifier);
    ASSERT_EQ(dialogs_->shown.size(), 2u);
    EXPECT_TRUE(
        dialogs_->shown.back().text.startsWith("Export completed!\n\nTotal scene files "
                                               "created: 1\n"));
    const int quits = quit.count();
    press(Qt::Key_Q);
    EXPECT_EQ(quit.count(), quits + 1);
    QTest::keyClicks(entry, "x");  // its other keys stay its own
    EXPECT_TRUE(entry->text().endsWith("x"));
    entry->clear();
  }
}

// Outside macOS no menu shows the keys of the buttons' commands: their tool tips do.
TEST_F(Menus, ButtonsTellTheirKeysInTheirToolTips) {
  start_app(false);
  const struct {
    const char* button;
    const char* tip;
  } cases[] = {
      {"Browse...", "Choose a script to open (Ctrl+O)"},
      {"Export Files", "Write every scene of the script into its own file (Ctrl+E)"},
      {"Export Selected Scenes",
       "Write the selected scenes into their own files, in a folder you choose (Ctrl+Shift+E)"},
      {"Exit", "Quit Tavrin (Ctrl+Q)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(button(c.button)->toolTip(), c.tip);
  }
}

// The one entry that changes: it is enabled only while a row of the scene list is selected.
TEST_F(Menus, ExportSelectedScenesFollowsTheSelection) {
  for (const bool macos : {true, false}) {
    SCOPED_TRACE(macos ? "macOS" : "other");
    start_app(macos);
    show_main_window();
    QAction* export_selected = action("export_selected_action");
    EXPECT_FALSE(export_selected->isEnabled());
    // Opening a script selects no row by itself. The numbers are chosen so that the search for "1"
    // below keeps 1 and 12 and hides 2.
    choose_script(write_file("pilot.txt", "1 INT. A 1\n2 INT. B 2\n12 EXT. C 12\n"));
    EXPECT_FALSE(export_selected->isEnabled());

    click_row("2");
    EXPECT_TRUE(export_selected->isEnabled());
    press(Qt::Key_E, Qt::ShiftModifier);
    ASSERT_EQ(dialogs_->shown.size(), 1u);
    // One file for the one selected row, although the script has three scenes: the export follows
    // the selection.
    EXPECT_TRUE(dialogs_->shown.front().text.startsWith(
        "Export completed!\n\nTotal scene files created: 1\n"))
        << dialogs_->shown.front().text.toStdString();
    dialogs_->shown.clear();

    type_search("1");  // hides row 2, which stays chosen
    // The action follows what is selected, not what is visible.
    EXPECT_TRUE(export_selected->isEnabled());
    click("Clear");
    // A plain click replaces the selection, so row 2 is no longer part of it. That is why taking
    // out row 12 below leaves nothing selected and disables the action.
    click_row("12");
    EXPECT_TRUE(export_selected->isEnabled());
    click_row("12", Qt::ControlModifier);
    EXPECT_FALSE(export_selected->isEnabled());
  }
}

TEST_F(Menus, ExitEndsTheEventLoop) {
  start_app(false);
  // Triggered from within the event loop, because a request to quit made before exec starts would
  // have no effect.
  QMetaObject::invokeMethod(action("quit_action"), &QAction::trigger, Qt::QueuedConnection);
  EXPECT_EQ(QApplication::exec(), 0);
}

// Each press runs its command once, whichever window of the program has the focus.
TEST_F(Menus, MacosShortcutsRunTheirCommandOnceInEveryWindow) {
  start_app(true);
  show_main_window();
  // The windows are opened one by one as the loop reaches them, since each round ends by closing
  // its dialogs.
  const struct {
    const char* name;
    std::function<QWidget*()> open;
  } windows[] = {
      {"main window", [this] { return root_.get(); }},
      {"preferences dialog",
       [this] {
         root_->show_preferences();
         return preferences_dialog();
       }},
      {"about box",
       [this] {
         root_->show_about();
         return root_->findChild<QDialog*>();
       }},
  };
  for (const auto& window_case : windows) {
    SCOPED_TRACE(window_case.name);
    // Watches the window without owning it. In the round of the preferences dialog it becomes null
    // when that dialog is deleted below.
    const QPointer<QWidget> window = window_case.open();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(becomes_active(window));
    // The keys are sent to the focused widget, so the focus must lie in the window under test, or
    // the round would check another one.
    ASSERT_EQ(QApplication::focusWidget()->window(), window);
    // The spies count how often each action fires. A shortcut that fired twice, or was ambiguous
    // between windows and did not fire, would show here even without a visible effect.
    QSignalSpy opened(action("open_action"), &QAction::triggered);
    QSignalSpy reloaded(action("reload_action"), &QAction::triggered);
    QSignalSpy exported(action("export_action"), &QAction::triggered);
    QSignalSpy preferences(action("preferences_action"), &QAction::triggered);
    dialogs_->shown.clear();

    dialogs_->file_answers = {"", ""};  // two cancels, to count the file-open dialogs
    press(Qt::Key_O);
    EXPECT_EQ(opened.count(), 1);
    // Two answers less one opening leaves one; a second opening would have taken that as well.
    EXPECT_EQ(dialogs_->file_answers.size(), 1u);

    press(Qt::Key_R);
    EXPECT_EQ(reloaded.count(), 1);

    press(Qt::Key_E);
    EXPECT_EQ(exported.count(), 1);
    // The messages were cleared before the first key, so this also shows that reloading without a
    // script brings up no message.
    ASSERT_EQ(dialogs_->shown.size(), 1u);
    EXPECT_EQ(dialogs_->shown.front().text, "Please select an input file");

    // In the round of the preferences dialog it is open already; in the others this press opens
    // it. From here on the rounds are alike.
    press(Qt::Key_Comma);
    EXPECT_EQ(preferences.count(), 1);
    QDialog* dialog = preferences_dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(becomes_active(dialog));
    // Taken after the first press and compared after the second, so it works for any number of
    // dialogs already open.
    const auto open_dialogs = root_->findChildren<QDialog*>().size();
    press(Qt::Key_Comma);  // raises the open dialog rather than opening another
    EXPECT_EQ(preferences.count(), 2);
    EXPECT_EQ(preferences_dialog(), dialog);
    EXPECT_EQ(root_->findChildren<QDialog*>().size(), open_dialogs);

    close_preferences();
    // Carries out the pending deletion, so that the pointer below is null if this was the window
    // under test; deleting null does nothing.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (window != root_.get()) {
      delete window;  // the about box; the preferences dialog is gone already
    }
    // The next round must start with the main window alone.
    EXPECT_TRUE(root_->findChildren<QDialog*>().isEmpty());
  }
}

}  // namespace
}  // namespace tavrin::testing
