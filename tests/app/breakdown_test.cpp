// The window's breakdown: the Pages column of the scene list, the length of the chosen rows in
// the info line, and "Export Breakdown..." writing the CSV.
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTreeView>

#include "app/scene_table_model.h"
#include "tavrin/breakdown.h"
#include "tavrin/script_session.h"
#include "tests/app/app_fixture.h"

namespace tavrin::testing {
namespace {

// As Final Draft saves a script, with the length and page of each scene in its properties.
const QByteArray final_draft_script = R"(<?xml version="1.0" encoding="UTF-8"?>
<FinalDraft DocumentType="Script" Template="No" Version="5">
  <Content>
    <Paragraph Number="1" Type="Scene Heading">
      <SceneProperties Length="1 3/8" Page="1" Title=""/>
      <Text>INT. HOUSE, KITCHEN - NIGHT</Text>
    </Paragraph>
    <Paragraph Type="Character"><Text>MARA (V.O.)</Text></Paragraph>
    <Paragraph Type="Dialogue"><Text>Say "when".</Text></Paragraph>
    <Paragraph Number="1A" Type="Scene Heading">
      <SceneProperties Length="4/8" Page="2" Title=""/>
      <Text>INT. HALL - CONTINUOUS</Text>
    </Paragraph>
    <Paragraph Type="Action"><Text>Steps.</Text></Paragraph>
    <Paragraph Number="2" Type="Scene Heading">
      <SceneProperties Length="2 3/8" Page="2A" Title=""/>
      <Text>EXT. BEACH - DAWN</Text>
    </Paragraph>
    <Paragraph Type="Action"><Text>Waves.</Text></Paragraph>
    <Paragraph Number="3" Type="Scene Heading">
      <SceneProperties Length="6/8" Page="5" Title=""/>
      <Text>EXT. ROAD - DAY</Text>
    </Paragraph>
    <Paragraph Type="Action"><Text>Dust.</Text></Paragraph>
  </Content>
</FinalDraft>
)";

class Breakdown : public AppTest {
 protected:
  void SetUp() override { start_app(); }

  QStringList column_texts(int column, int role = Qt::DisplayRole) const {
    QStringList texts;
    const QAbstractItemModel* rows = scene_list()->model();
    for (int row = 0; row < rows->rowCount(); ++row) {
      texts << rows->index(row, column).data(role).toString();
    }
    return texts;
  }

  // Answers the save dialog of "Export Breakdown..." with the path, or cancels it with none.
  void export_breakdown(const QString& path) {
    if (!path.isEmpty()) {
      dialogs_->file_answers.push_back(path);
    }
    click("Export Breakdown...");
  }
};

// The lengths as the file states them, a row summing its parts, and the estimate of a text script
// marked.
TEST_F(Breakdown, PagesColumnShowsEachRowsLength) {
  choose_script(write_file("pilot.fdx", final_draft_script));
  EXPECT_EQ(column_texts(SceneTableModel::pages), (QStringList{"1 7/8", "2 3/8", "6/8"}));
  EXPECT_EQ(column_texts(SceneTableModel::pages, Qt::ToolTipRole).front(), "Starts on page 1");
  choose_script(write_file("pilot.txt", "1 INT. KITCHEN - DAY 1\nSteam.\n2 OMITTED 2\n"));
  EXPECT_EQ(column_texts(SceneTableModel::pages), (QStringList{"~1/8", "0"}));
  EXPECT_NE(column_texts(SceneTableModel::pages, Qt::ToolTipRole)
                .front()
                .indexOf("~ marks a length estimated on standard pages"),
            -1);
}

TEST_F(Breakdown, InfoLineAddsTheLengthOfTheSelectedRows) {
  choose_script(write_file("pilot.fdx", final_draft_script));
  show_main_window();
  click_row("1");
  EXPECT_EQ(info_text(), "Total scenes: 3; 1 selected, 1 7/8 pages");
  click_row("3", Qt::ControlModifier);
  EXPECT_EQ(info_text(), "Total scenes: 3; 2 selected, 2 5/8 pages");
  click_row("2", Qt::ControlModifier);
  EXPECT_EQ(info_text(), "Total scenes: 3; 3 selected, 5 pages");
  type_search("road");  // the rows hidden stay chosen
  EXPECT_EQ(info_text(), "Search: 1 of 3 shown; 3 selected, 5 pages");
  click("Clear");
  click_row("1", Qt::ControlModifier);
  click_row("2", Qt::ControlModifier);
  EXPECT_EQ(info_text(), "Total scenes: 3; 1 selected, 6/8 pages");
}

TEST_F(Breakdown, ExportWritesTheCsvWhereTheSaveDialogSays) {
  const QString script = write_file("pilot.fdx", final_draft_script);
  choose_script(script);
  const QString sheet = QDir(home_.path()).filePath("day 1.csv");
  export_breakdown(sheet);
  EXPECT_EQ(dialogs_->save_dialog_suggestion, QDir(home_.path()).filePath("pilot breakdown.csv"));
  const ShownMessage& saved = only_message();
  EXPECT_EQ(saved.title, "Success");
  EXPECT_EQ(saved.text, "Breakdown saved to:\n" + sheet + "\n\n4 scenes");
  EXPECT_EQ(status_text(), "Ready");
  QFile written(sheet);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  const ScriptSession session(script.toStdString());
  EXPECT_EQ(written.readAll().toStdString(), breakdown_csv(session.facts().headings));
}

// Cancelled, nothing is written; answered with the script itself, the script stays as it was.
TEST_F(Breakdown, ExportNeverWritesOverTheScript) {
  const QString script = write_file("pilot.fdx", final_draft_script);
  choose_script(script);
  export_breakdown({});
  EXPECT_TRUE(dialogs_->shown.empty());
  export_breakdown(script);
  const ShownMessage& refused = only_message();
  EXPECT_EQ(refused.kind, MessageKind::error);
  EXPECT_TRUE(refused.text.startsWith("An error occurred:\n")) << refused.text.toStdString();
  EXPECT_NE(refused.text.indexOf("never writes over the script"), -1) << refused.text.toStdString();
  EXPECT_EQ(status_text(), "Error");
  QFile kept(script);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), final_draft_script);
  EXPECT_EQ(QDir(home_.path()).entryList(QDir::Files), QStringList({"pilot.fdx"}));
}

TEST_F(Breakdown, ExportNeedsAScript) {
  export_breakdown(QDir(home_.path()).filePath("sheet.csv"));
  EXPECT_EQ(only_message().text, "Please select an input file");
  EXPECT_FALSE(QFile::exists(QDir(home_.path()).filePath("sheet.csv")));
}

}  // namespace
}  // namespace tavrin::testing
