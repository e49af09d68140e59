// The window's revisions: the Revised column with its colour's swatch, the filter of the rows of
// a colour, and "Compare With..." with the Change column, the filter of the changed rows and
// Export Selected sending exactly those, on the drafts of one screenplay as Final Draft files.
#include <QComboBox>
#include <QDir>
#include <QIcon>
#include <QTest>
#include <QTreeView>

#include "app/scene_table_model.h"
#include "tests/app/app_fixture.h"
#include "tests/support/revised_drafts.h"
#include "tests/support/test_files.h"

namespace tavrin::testing {
namespace {

// The app is started afresh before each test, so a test begins with no script, no comparison and
// no filter left over from another.
class RevisionsInTheWindow : public AppTest {
 protected:
  void SetUp() override { start_app(); }

  // The file is written under the name the sample gives it, and later texts depend on that name:
  // round 0 shows up as "white.fdx", round 2 as the "pink" of the export folder. The path returned
  // is ready for choose_script() or a file dialog's answer.
  QString draft(std::size_t round) const {
    const samples::DraftFile file = samples::draft_file(round, samples::DraftForm::final_draft);
    return write_file(QString::fromStdString(file.name), QByteArray::fromStdString(file.bytes));
  }

  // The key finds the row and the column is then picked separately, so a test need not know at
  // which row a scene stands.
  QString cell(const QString& key, int column) const {
    return scene_list()->model()->index(scene_row(key).row(), column).data().toString();
  }

  QComboBox* filter_box() const { return root_->findChild<QComboBox*>("scene_filter"); }

  QStringList filter_entries() const {
    QStringList entries;
    for (int i = 0; i < filter_box()->count(); ++i) {
      entries << filter_box()->itemText(i);
    }
    return entries;
  }

  // The text must match an entry exactly. For an entry that is not offered findText() gives -1,
  // which leaves the box without a choice.
  void show_only(const QString& entry) {
    filter_box()->setCurrentIndex(filter_box()->findText(entry));
  }
};

TEST_F(RevisionsInTheWindow, RevisedRowsShowTheirLatestColourWithASwatch) {
  choose_script(draft(2));
  EXPECT_FALSE(scene_list()->isColumnHidden(SceneTableModel::revised));
  EXPECT_TRUE(scene_list()->isColumnHidden(SceneTableModel::change));
  const QModelIndex third =
      scene_list()->model()->index(scene_row("3").row(), SceneTableModel::revised);
  // The cell names the latest colour alone; the tooltip carries the full tally, Blue and Pink.
  EXPECT_EQ(third.data().toString(), "Pink");
  EXPECT_EQ(third.data(Qt::ToolTipRole).toString(), "2 lines marked as revised, in Blue, Pink");
  EXPECT_FALSE(third.data(Qt::DecorationRole).value<QIcon>().isNull());
  EXPECT_EQ(cell("4", SceneTableModel::revised), "Blue");
  EXPECT_EQ(cell("1", SceneTableModel::revised), "");
  // Double Pink shares Pink's swatch. The comparison with Blue rules out one colour serving for
  // everything.
  EXPECT_NE(revision_swatch_colour("Double Pink"), revision_swatch_colour("Blue"));
  EXPECT_EQ(revision_swatch_colour("Double Pink"), revision_swatch_colour("Pink"));

  // A draft without revisions must undo what the last one showed: the column hides again and the
  // box, left with one entry, is disabled.
  choose_script(draft(0));
  EXPECT_TRUE(scene_list()->isColumnHidden(SceneTableModel::revised));
  EXPECT_EQ(filter_entries(), QStringList{"All scenes"});
  EXPECT_FALSE(filter_box()->isEnabled());
}

// The filter and the search together; a filter that the next script still offers stays.
TEST_F(RevisionsInTheWindow, TheListShowsTheRowsOfAColour) {
  choose_script(draft(2));
  EXPECT_EQ(filter_entries(),
            (QStringList{"All scenes", "Revised scenes", "Blue revisions", "Pink revisions"}));
  show_only("Blue revisions");
  // Scene 3 is listed under Blue although its cell reads "Pink": a row belongs to the filter of
  // each colour it holds, so it comes up again under Pink below.
  EXPECT_EQ(shown_scene_numbers(), (QStringList{"3", "4", "5", "6", "9"}));
  EXPECT_EQ(info_text(), "Search: 5 of 11 shown");
  // The search works within the filtered rows: of the five Blue ones, 9 remains.
  type_search("harbour");
  EXPECT_EQ(shown_scene_numbers(), QStringList{"9"});
  // The search is emptied first, or it would narrow the Pink rows as well.
  type_search("");
  show_only("Pink revisions");
  EXPECT_EQ(shown_scene_numbers(), (QStringList{"2", "3", "8", "10"}));
  choose_script(draft(1));
  EXPECT_EQ(filter_box()->currentText(), "All scenes");
  show_only("Revised scenes");
  EXPECT_EQ(shown_scene_numbers(), (QStringList{"3", "4", "5", "6", "9"}));
}

// Export Selected of the rows shown sends the files of the scenes changed since the older draft,
// each whole, as export --changed-since writes them.
TEST_F(RevisionsInTheWindow, CompareWithShowsWhatChangedAndExportSelectedSendsExactlyThose) {
  choose_script(draft(2));
  // The answer has to be queued before the click, because the click opens the file dialog that
  // takes it.
  dialogs_->file_answers.push_back(draft(0));
  click("Compare With...");
  EXPECT_FALSE(scene_list()->isColumnHidden(SceneTableModel::change));
  EXPECT_EQ(cell("2", SceneTableModel::change), "changed");
  EXPECT_EQ(cell("5", SceneTableModel::change), "5B added");
  EXPECT_EQ(cell("8", SceneTableModel::change), "omitted");
  EXPECT_EQ(cell("10", SceneTableModel::change), "10A renumbered");
  EXPECT_EQ(cell("1", SceneTableModel::change), "");
  EXPECT_EQ(scene_list()
                ->model()
                ->index(scene_row("9").row(), SceneTableModel::change)
                .data(Qt::ToolTipRole)
                .toString(),
            "Changed since white.fdx: 1 line; 1 2/8 to 1 2/8 pages; time of day changed");
  // The removed scene 7 has no row to stand in, so it is named here. The other counts, 1 + 2 + 1 +
  // 4, make up the eight rows that the filter shows below.
  EXPECT_EQ(info_text(),
            "Total scenes: 11; since white.fdx: 1 added, 2 omitted, 1 removed (7), 1 renumbered, "
            "4 changed");

  show_only("Changed since white.fdx");
  EXPECT_EQ(shown_scene_numbers(), (QStringList{"2", "3", "4", "5", "6", "8", "9", "10"}));
  show_main_window();
  scene_list()->setFocus();
  QTest::keyClick(scene_list(), Qt::Key_A, Qt::ControlModifier);
  click("Export Selected Scenes");
  const QDir written(home_.filePath("pink (Tavrin)/1-10"));
  // Eight rows are selected but six files are written: 6 and 8 have none, and 8 is marked as
  // omitted above. The names are sorted as text, which puts SC10 before SC2.
  EXPECT_EQ(written.entryList(QDir::Files),
            (QStringList{"pink SC10.txt", "pink SC2.txt", "pink SC3.txt", "pink SC4.txt",
                         "pink SC5.txt", "pink SC9.txt"}));
  // What changed in row 5 is the added 5B, yet 5A is in the file too.
  EXPECT_NE(test::read_file(written.filePath("pink SC5.txt").toStdString()).find("5A EXT."),
            std::string::npos)
      << "a file holding a changed scene is written whole";
}

}  // namespace
}  // namespace tavrin::testing
