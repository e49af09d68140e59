/*
 * Checks the menu bar in its two layouts, chosen by the argument of start_app: true for macOS,
 * false for other systems. The menus are described as text and compared whole, and entries are
 * then found by their text and triggered, or reached by shortcuts sent to the widget with the
 * focus. Effects are read from dialogs_, which records file dialogs and messages, from app_, which
 * holds the preferences window, and from signal spies. Windows closed in between are deleted at
 * once, so that later counts of open dialogs start from zero.
 */
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <map>

#include "tests/app/app_fixture.h"

namespace tavrin::testing {
namespace {

class MenuBar : public AppTest {
 protected:
  // Each menu's entries: "---" for a separator, the shortcut in brackets after the text. Qt shows
  // Ctrl as Command on macOS.
  std::map<QString, QStringList> menus() const {
    // Keyed and sorted by title, so the result says nothing about the order of the menus in the
    // bar. That is checked separately where it matters.
    std::map<QString, QStringList> described;
    for (const QAction* menu_action : root_->menuBar()->actions()) {
      QStringList entries;
      for (const QAction* action : menu_action->menu()->actions()) {
        QString entry = action->isSeparator() ? "---" : action->text();
        if (!action->shortcut().isEmpty()) {
          // The portable form of the shortcut is the same text on all systems, so the expected
          // lists need no variants.
          entry += " [" + action->shortcut().toString() + "]";
        }
        entries << entry;
      }
      EXPECT_FALSE(menu_action->menu()->isTearOffEnabled());
      described[menu_action->text()] = entries;
    }
    return described;
  }

  // Returns the first action with this text. When there is none, the failure names the text and
  // the result is null.
  QAction* entry(const QString& text) const {
    for (QAction* action : root_->menuBar()->findChildren<QAction*>()) {
      if (action->text() == text) {
        return action;
      }
    }
    ADD_FAILURE() << "no menu entry " << text.toStdString();
    return nullptr;
  }

  // The key goes to the widget with the focus, so a window must be shown and active before this is
  // called.
  void press(Qt::Key key, Qt::KeyboardModifiers more = Qt::NoModifier) const {
    QTest::keyClick(QApplication::focusWidget(), key, Qt::ControlModifier | more);
  }
};

TEST_F(MenuBar, MacosHasTheApplicationMenuAndFile) {
  start_app(true);
  // The application menu has an empty title, which sorts first in the map.
  const std::map<QString, QStringList> expected{
      {"", {"About Tavrin", "---", "Preferences... [Ctrl+,]", "---"}},
      {"File",
       {"Open Script... [Ctrl+O]", "---", "Export Files... [Ctrl+E]",
        "Export Selected Scenes... [Ctrl+Shift+E]"}},
  };
  EXPECT_EQ(menus(), expected);
  EXPECT_EQ(root_->menuBar()->actions().front()->text(), "");  // the application menu comes first
  // The roles tell Qt which entries macOS expects in the application menu.
  EXPECT_EQ(entry("About Tavrin")->menuRole(), QAction::AboutRole);
  EXPECT_EQ(entry("Preferences...")->menuRole(), QAction::PreferencesRole);
  for (const char* text :
       {"Preferences...", "Open Script...", "Export Files...", "Export Selected Scenes..."}) {
    // With this context a shortcut works whichever window of the program is active, not just the
    // main one.
    EXPECT_EQ(entry(text)->shortcutContext(), Qt::ApplicationShortcut) << text;
  }
}

TEST_F(MenuBar, OtherSystemsHaveOneMenuWithoutShortcuts) {
  start_app(false);
  const std::map<QString, QStringList> expected{
      {"Tavrin", {"About Tavrin", "---", "Preferences...", "---", "Exit"}},
  };
  EXPECT_EQ(menus(), expected);

  show_main_window();
  for (const Qt::Key key : {Qt::Key_Comma, Qt::Key_O, Qt::Key_E}) {
    press(key);
  }
  // The keys would have led to a file dialog, a message and the preferences window. None of the
  // three has appeared.
  EXPECT_TRUE(dialogs_->file_dialog_title.isEmpty());
  EXPECT_TRUE(dialogs_->shown.empty());
  EXPECT_EQ(app_->prefs_window, nullptr);
}

TEST_F(MenuBar, EntriesRunTheirCommands) {
  for (const bool macos : {true, false}) {
    SCOPED_TRACE(macos ? "macOS" : "other");
    start_app(macos);
    entry("Preferences...")->trigger();
    ASSERT_NE(app_->prefs_window, nullptr);
    app_->close_preferences();
    // The closed preferences window may still await its deletion. It has to be gone before the
    // dialogs are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    entry("About Tavrin")->trigger();
    // The about box may be a dialog of the main window or a recorded message, depending on the
    // system. The sum accepts either, but exactly one.
    EXPECT_EQ(root_->findChildren<QDialog*>().size() + dialogs_->shown.size(), 1u);
  }
  start_app(true);
  entry("Open Script...")->trigger();
  EXPECT_EQ(dialogs_->file_dialog_title, "Select Shooting Script");
  // The file dialog before had no answer queued and so counted as cancelled. No script is loaded,
  // and the export asks for one.
  entry("Export Files...")->trigger();
  EXPECT_EQ(only_message().text, "Please select an input file");
}

// The one entry that changes: it is enabled only while a row of the scene list is selected.
TEST_F(MenuBar, MacosExportSelectedScenesFollowsTheSelection) {
  start_app(true);
  show_main_window();
  QAction* export_selected = entry("Export Selected Scenes...");
  EXPECT_FALSE(export_selected->isEnabled());
  // The numbers are chosen for the search below: "1" matches 1 and 12 but not 2.
  choose_script(write_file("pilot.txt", "1 INT. A 1\n2 INT. B 2\n12 EXT. C 12\n"));
  EXPECT_FALSE(export_selected->isEnabled());

  click_row("2");
  EXPECT_TRUE(export_selected->isEnabled());
  press(Qt::Key_E, Qt::ShiftModifier);
  ASSERT_EQ(dialogs_->shown.size(), 1u);
  EXPECT_TRUE(dialogs_->shown.front().text.startsWith(
      "Export completed!\n\nTotal scene files created: 1\n"))
      << dialogs_->shown.front().text.toStdString();
  dialogs_->shown.clear();

  type_search("1");  // hides row 2, and with it the selection
  EXPECT_FALSE(export_selected->isEnabled());
  // The shortcut belongs to the same action, so while that is disabled the keys must do nothing
  // either.
  press(Qt::Key_E, Qt::ShiftModifier);
  EXPECT_TRUE(dialogs_->shown.empty());
  // Clearing the search brings row 2 back but not its selection.
  click("Clear");
  EXPECT_FALSE(export_selected->isEnabled());
  click_row("12");
  EXPECT_TRUE(export_selected->isEnabled());
  // A click with Ctrl takes the selected row out of the selection, leaving none.
  click_row("12", Qt::ControlModifier);
  EXPECT_FALSE(export_selected->isEnabled());
}

TEST_F(MenuBar, ExitEndsTheEventLoop) {
  start_app(false);
  // Queued so that the entry is triggered inside the event loop, which it then ends.
  QMetaObject::invokeMethod(entry("Exit"), &QAction::trigger, Qt::QueuedConnection);
  EXPECT_EQ(QApplication::exec(), 0);
}

// Each press runs its command once, whichever window of the program has the focus.
TEST_F(MenuBar, MacosShortcutsRunTheirCommandOnceInEveryWindow) {
  start_app(true);
  show_main_window();
  // Functions rather than windows, so that each window is opened in its own round, after the one
  // before has been closed.
  const struct {
    const char* name;
    std::function<QWidget*()> open;
  } windows[] = {
      {"main window", [this] { return root_.get(); }},
      {"preferences dialog",
       [this] {
         app_->show_preferences();
         return app_->prefs_window.data();
       }},
      {"about box",
       [this] {
         app_->show_about();
         return root_->findChild<QDialog*>();
       }},
  };
  for (const auto& window_case : windows) {
    SCOPED_TRACE(window_case.name);
    // Turns null by itself when the window is deleted during the round, as the preferences dialog
    // is.
    const QPointer<QWidget> window = window_case.open();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(becomes_active(window));
    ASSERT_EQ(QApplication::focusWidget()->window(), window);
    QSignalSpy opened(entry("Open Script..."), &QAction::triggered);
    QSignalSpy exported(entry("Export Files..."), &QAction::triggered);
    QSignalSpy preferences(entry("Preferences..."), &QAction::triggered);
    dialogs_->shown.clear();

    dialogs_->file_answers = {"", ""};  // two cancels, to count the file-open dialogs
    press(Qt::Key_O);
    EXPECT_EQ(opened.count(), 1);
    // Each opening uses up one answer. Of the two queued, one must be left: two would mean that no
    // dialog opened, none that the command ran twice.
    EXPECT_EQ(dialogs_->file_answers.size(), 1u);

    press(Qt::Key_E);
    EXPECT_EQ(exported.count(), 1);
    ASSERT_EQ(dialogs_->shown.size(), 1u);
    EXPECT_EQ(dialogs_->shown.front().text, "Please select an input file");

    press(Qt::Key_Comma);
    EXPECT_EQ(preferences.count(), 1);
    QDialog* dialog = app_->prefs_window;
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(becomes_active(dialog));
    // Counted before the second press, because the number differs between the rounds: the about
    // box is open in one of them.
    const auto open_dialogs = root_->findChildren<QDialog*>().size();
    press(Qt::Key_Comma);  // raises the open dialog rather than opening another
    EXPECT_EQ(preferences.count(), 2);
    EXPECT_EQ(app_->prefs_window, dialog);
    EXPECT_EQ(root_->findChildren<QDialog*>().size(), open_dialogs);

    app_->close_preferences();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (window != root_.get()) {
      delete window;  // the about box; the preferences dialog is gone already
    }
    EXPECT_TRUE(root_->findChildren<QDialog*>().isEmpty());
  }
}

}  // namespace
}  // namespace tavrin::testing
