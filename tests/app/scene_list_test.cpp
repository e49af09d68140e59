/*
 * Drives the main window's scene list with short text scripts and checks the rows shown, the info
 * line, the selection and the context menu. A test writes a script to a file, chooses it through
 * the fixture, then types, clicks or presses keys and reads back scene numbers and texts. Search
 * text, selection and script outlive a single step, so the order of steps within a test matters.
 * Tests that click rows or press keys show the main window first.
 */
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTreeView>

#include "app/analysis_section.h"
#include "app/scene_table_model.h"

#include "tests/app/app_fixture.h"

namespace tavrin::testing {
namespace {

// Rows: 1 KITCHEN, 2 GARDEN (parts 2, 2A), 3 OMITTED, 12 CAFÉ MARINA, 21 ROAD.
const QByteArray numbered_script =
    "1 INT. KITCHEN - DAY 1\n"
    "Steam on the windows.\n"
    "2 EXT. GARDEN - NIGHT 2\n"
    "3 OMITTED 3\n"
    "12 INT. CAF\xc3\x89 MARINA - DAY 12\n"
    "2A EXT. GARDEN - LATER 2A\n"
    "21 EXT. ROAD 21\n";

// Four headings without numbers, so the rows are auto-numbered 1 to 4 and ROAD is row 4, where the
// numbered script has it as 21.
const QByteArray unnumbered_script =
    "INT -- KITCHEN -- DAY\nEXT - GARDEN - NIGHT\nINT -- HALL\nEXT -- ROAD --\n";

class SceneListAndSearch : public AppTest {
 protected:
  void SetUp() override { start_app(); }
  // The same file name is used for each script, so a second choose() in a test replaces the file
  // of the first.
  void choose(const QByteArray& script) { choose_script(write_file("script.txt", script)); }
};

TEST_F(SceneListAndSearch, SearchNarrowsTheListAndTheInfoLineSumsItUp) {
  choose(numbered_script);
  const QStringList all{"1", "2", "3", "12", "21"};
  // A search matches a piece of a row's text, whatever its case, É included. "2" finds 2, 12 and
  // 21; "12 int" runs from the number into the heading; "2, 2a" matches the list of parts. A lone
  // space counts as no search, but spaces before a word are part of it, so "  kitchen" finds
  // nothing.
  const struct {
    QString search;
    QStringList shown;
    QString info;
  } cases[] = {
      {"", all, "Total scenes: 5"},
      {"kitchen", {"1"}, "Search: 1 of 5 shown"},
      {"KITCHEN", {"1"}, "Search: 1 of 5 shown"},
      {"KiTcHeN", {"1"}, "Search: 1 of 5 shown"},
      {"caf\u00e9", {"12"}, "Search: 1 of 5 shown"},
      {" ", all, "Total scenes: 5"},
      {"int. kitchen", {"1"}, "Search: 1 of 5 shown"},
      {"12 int", {"12"}, "Search: 1 of 5 shown"},
      {"2", {"2", "12", "21"}, "Search: 3 of 5 shown"},
      {"2, 2a", {"2"}, "Search: 1 of 5 shown"},
      {"omitted", {"3"}, "Search: 1 of 5 shown"},
      {"  kitchen", {}, "Search: 0 of 5 shown"},
      {"zebra", {}, "Search: 0 of 5 shown"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.search.toStdString());
    type_search(c.search);
    EXPECT_EQ(shown_scene_numbers(), c.shown);
    EXPECT_EQ(info_text(), c.info);
  }
}

TEST_F(SceneListAndSearch, ClearShowsEveryRowAgain) {
  choose(numbered_script);
  type_search("garden");
  click("Clear");
  EXPECT_TRUE(search_entry()->text().isEmpty());
  EXPECT_EQ(shown_scene_numbers(), (QStringList{"1", "2", "3", "12", "21"}));
  EXPECT_EQ(info_text(), "Total scenes: 5");
}

TEST_F(SceneListAndSearch, TheSearchOutlivesAChangeOfScript) {
  // The search is typed before there is a script. The info line then reports the missing script,
  // not a search result, and the text is applied as soon as rows arrive.
  type_search("road");
  EXPECT_TRUE(shown_scene_numbers().isEmpty());
  EXPECT_EQ(info_text(), "No script loaded");

  choose(numbered_script);
  EXPECT_EQ(shown_scene_numbers(), (QStringList{"21"}));
  EXPECT_EQ(info_text(), "Search: 1 of 5 shown");

  choose(unnumbered_script);
  EXPECT_EQ(shown_scene_numbers(), (QStringList{"4"}));
  EXPECT_EQ(info_text(), "Search: 1 of 4 shown (auto-numbered)");
  click("Clear");
  EXPECT_EQ(info_text(), "Total scenes: 4 (auto-numbered)");
}

TEST_F(SceneListAndSearch, AScriptWithoutHeadingsListsNothing) {
  // A script with five rows comes first, so that rows left behind by it would show up in the
  // checks.
  choose(numbered_script);
  choose("Just prose.\nNo headings here.\n");
  EXPECT_TRUE(shown_scene_numbers().isEmpty());
  EXPECT_EQ(info_text(), "Total scenes: 0 (auto-numbered)");
}

// The analysis's warnings stand beside the info line until the next script replaces them.
TEST_F(SceneListAndSearch, WarningsStandBesideTheInfoLine) {
  const auto warnings = [this] {
    return root_->findChild<QLabel*>(QStringLiteral("analysis_warnings"))->text();
  };
  EXPECT_EQ(warnings(), "");
  choose(numbered_script + "INT. HALL - DAY\n12 INT. ATTIC 12\n");
  EXPECT_EQ(warnings(),
            "Warning: 1 heading without a scene number stays part of the scene before it "
            "(line 8); a scene number stands on more than one heading: 12 (lines 5, 9)");
  EXPECT_EQ(info_text(), "Total scenes: 5");
  choose(numbered_script);
  EXPECT_EQ(warnings(), "");
}

TEST_F(SceneListAndSearch, OmittedRowsAreGreyWhileIgnoreOmittedIsOn) {
  choose(numbered_script);
  // A search is active so that the check box can be seen to leave the rows shown as they are and
  // change their colour alone.
  type_search("o");
  const QStringList shown = shown_scene_numbers();
  EXPECT_EQ(grey_scene_numbers(), (QStringList{"3"}));

  // The box is on at the start: this click turns it off, the next one on again.
  click_check_box("Ignore omitted scenes");
  EXPECT_EQ(shown_scene_numbers(), shown);
  EXPECT_TRUE(grey_scene_numbers().isEmpty());

  click_check_box("Ignore omitted scenes");
  EXPECT_EQ(grey_scene_numbers(), (QStringList{"3"}));
}

TEST_F(SceneListAndSearch, ClicksSelectRowsAsInAnyList) {
  choose(numbered_script);
  show_main_window();
  click_row("1");
  EXPECT_EQ(selected_scene_numbers(), (QStringList{"1"}));
  // The range goes by rows, not by numbers: from 1 to 12 it takes in 2 and 3 and nothing else.
  click_row("12", Qt::ShiftModifier);
  EXPECT_EQ(selected_scene_numbers(), (QStringList{"1", "2", "3", "12"}));
  click_row("2", Qt::ControlModifier);
  EXPECT_EQ(selected_scene_numbers(), (QStringList{"1", "3", "12"}));
  click_row("21");
  EXPECT_EQ(selected_scene_numbers(), (QStringList{"21"}));
  QTest::keyClick(scene_list(), Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(selected_scene_numbers(), (QStringList{"1", "2", "3", "12", "21"}));
}

// Rows that a search hides stay chosen, and the info line counts them with the shown ones.
TEST_F(SceneListAndSearch, ASearchKeepsTheChosenRowsItHides) {
  choose(numbered_script);
  show_main_window();
  click_row("1");
  click_row("12", Qt::ControlModifier);
  EXPECT_EQ(info_text(), "Total scenes: 5; 2 selected, ~2/8 pages");

  type_search("2");
  EXPECT_EQ(shown_scene_numbers(), (QStringList{"2", "12", "21"}));
  // The view reports 12 alone, as row 1 is hidden, while the info line still counts two.
  EXPECT_EQ(selected_scene_numbers(), (QStringList{"12"}));
  EXPECT_EQ(info_text(), "Search: 3 of 5 shown; 2 selected, ~2/8 pages");
  // One Ctrl-click adds 21 and the other drops 12, so the count stays at two: the hidden 1 and 21,
  // as Clear then shows.
  click_row("21", Qt::ControlModifier);
  click_row("12", Qt::ControlModifier);
  EXPECT_EQ(info_text(), "Search: 3 of 5 shown; 2 selected, ~2/8 pages");
  click("Clear");
  EXPECT_EQ(selected_scene_numbers(), (QStringList{"1", "21"}));
  click_row("3", Qt::ControlModifier);
  // Switching the treatment of omitted scenes must disturb neither the selection nor the current
  // row, the one clicked last.
  click_check_box("Ignore omitted scenes");
  EXPECT_EQ(selected_scene_numbers(), (QStringList{"1", "3", "21"}));
  EXPECT_EQ(scene_list()->currentIndex().row(), scene_row("3").row());

  choose(numbered_script);  // a new analysis, though of the same rows
  EXPECT_TRUE(selected_scene_numbers().isEmpty());
  EXPECT_EQ(info_text(), "Total scenes: 5");
}

// A plain click, an arrow key or Ctrl+A replaces the selection, the rows that the search hides
// included, so that "Export Selected Scenes" exports only what the user sees chosen; a click with
// Ctrl or Shift adds to it.
TEST_F(SceneListAndSearch, ReplacingTheSelectionDropsTheHiddenChosenRows) {
  choose(numbered_script);
  show_main_window();
  // Each case starts with 1 and 12 chosen and 1 hidden by the search "2". Ctrl and Shift keep the
  // hidden 1. Down moves from 12 to 21, the next row, and Ctrl+A takes the three shown rows; both
  // drop 1, as the plain click does.
  const struct {
    const char* how;
    std::function<void()> act;
    QStringList chosen;
  } cases[] = {
      {"click", [this] { click_row("21"); }, {"21"}},
      {"Ctrl-click", [this] { click_row("21", Qt::ControlModifier); }, {"1", "12", "21"}},
      {"Shift-click", [this] { click_row("21", Qt::ShiftModifier); }, {"1", "12", "21"}},
      {"arrow key", [this] { QTest::keyClick(scene_list(), Qt::Key_Down); }, {"21"}},
      {"Ctrl+A",
       [this] { QTest::keyClick(scene_list(), Qt::Key_A, Qt::ControlModifier); },
       {"2", "12", "21"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    // The search of the case before would still hide row 1, which has to be clicked next. That
    // plain click also replaces the earlier choice.
    click("Clear");
    click_row("1");
    click_row("12", Qt::ControlModifier);
    type_search("2");  // hides 1
    ASSERT_EQ(selected_scene_numbers(), (QStringList{"12"}));
    c.act();
    // The chosen keys are read while the search is still on, since the view does not report hidden
    // rows. After Clear the view must agree with them.
    EXPECT_EQ(root_->findChild<AnalysisSection*>()->chosen_keys(), c.chosen);
    click("Clear");
    EXPECT_EQ(selected_scene_numbers(), c.chosen);
  }
}

// A script changed on disk is read again at once; the search text stays, and so do the chosen
// rows that are still in it.
TEST_F(SceneListAndSearch, AChangedScriptIsReadAgainKeepingSearchAndChoice) {
  const QString path = write_file("script.txt", numbered_script);
  choose_script(path);
  show_main_window();
  click_row("2");
  click_row("12", Qt::ControlModifier);
  // "a" also matches the BEACH row written next, so its arrival can be seen in the list.
  type_search("a");
  write_file("script.txt", numbered_script + "13 EXT. BEACH 13\n");
  // Nothing here asks for the new reading; the wait runs the event loop until the window has
  // noticed the changed file by itself.
  ASSERT_TRUE(QTest::qWaitFor([this] { return shown_scene_numbers().contains("13"); }, 10000));
  settle();
  EXPECT_EQ(search_entry()->text(), "a");
  EXPECT_EQ(selected_scene_numbers(), (QStringList{"2", "12"}));

  // Scene 12 has gone from the file and drops out of the choice, while 2 stays chosen. The search
  // "a" still stands but hides nothing, so the info line gives the plain total.
  write_file("script.txt", "2 EXT. GARDEN - NIGHT 2\n");
  ASSERT_TRUE(QTest::qWaitFor([this] { return shown_scene_numbers().size() == 1; }, 10000));
  settle();
  EXPECT_EQ(selected_scene_numbers(), (QStringList{"2"}));
  EXPECT_EQ(info_text(), "Total scenes: 1; 1 selected, ~1/8 pages");
  EXPECT_TRUE(dialogs_->shown.empty());
}

TEST_F(SceneListAndSearch, ContextMenuOffersWhatTheClickedPlaceAllows) {
  choose(numbered_script);
  show_main_window();
  // The cases build on each other. A right-click on an unselected row selects it; one on a row
  // within a selection keeps the whole selection; one on the empty space clears the selection that
  // the second case left and disables the entries.
  const struct {
    const char* place;  // the row right-clicked; "" for the empty space below the rows
    bool select_all_first;
    QStringList selected;
    // "Preview Scene", "Export Selected Scenes...", and the two sides (for PDF scripts only)
    std::vector<bool> enabled;
  } cases[] = {
      {"2", false, {"2"}, {true, true, false, false}},
      {"12", true, {"1", "2", "3", "12", "21"}, {true, true, false, false}},
      {"", false, {}, {false, false, false, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.place);
    if (c.select_all_first) {
      QTest::keyClick(scene_list(), Qt::Key_A, Qt::ControlModifier);
    }
    QMenu* menu = open_scene_list_menu(c.place);
    ASSERT_NE(menu, nullptr);
    QStringList entries;
    std::vector<bool> enabled;
    for (const QAction* action : menu->actions()) {
      entries << action->text() + (action->shortcut().isEmpty()
                                       ? QString()
                                       : "\t" + action->shortcut().toString());
      enabled.push_back(action->isEnabled());
    }
    // The keys stand beside the entries, after a tab.
    EXPECT_EQ(entries,
              (QStringList{"Preview Scene\tReturn", "Export Selected Scenes...\tCtrl+Shift+E",
                           "Export Sides...", "Export Two-up Sides..."}));
    EXPECT_EQ(enabled, c.enabled);
    EXPECT_EQ(selected_scene_numbers(), c.selected);
    // An open popup would take the input meant for the next case.
    menu->close();
  }
}

TEST_F(SceneListAndSearch, ShiftF10OpensTheContextMenuAtTheCurrentRow) {
  choose(numbered_script);
  show_main_window();
  click_row("12");
  QTest::keyClick(scene_list(), Qt::Key_F10, Qt::ShiftModifier);
  // The key opens the menu without handing it back, so it is picked up as the active popup; its
  // object name then tells that it is the list's own.
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->objectName(), "scene_list_menu");
  EXPECT_TRUE(menu->actions().front()->isEnabled());
  menu->close();
}

TEST_F(SceneListAndSearch, RowsShowTheirDisplayTextsAsStored) {
  choose(numbered_script);
  const QAbstractItemModel* rows = scene_list()->model();
  QStringList texts;
  for (int column = 0; column < SceneTableModel::column_count; ++column) {
    // Model rows count from 0, so row 1 is scene 2. Its two parts share the row, under the heading
    // of the first.
    texts << rows->index(1, column).data().toString();
  }
  EXPECT_EQ(texts, (QStringList{"2", "EXT.", "GARDEN - NIGHT", "~2/8", "2, 2A"}));
}

}  // namespace
}  // namespace tavrin::testing
