#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

#include "tests/app/app_fixture.h"

namespace tavrin::testing {
namespace {

const QByteArray numbered_script =
    "1 INT. KITCHEN - DAY 1\nSteam.\n2 EXT. GARDEN - NIGHT 2\nRain.\n2A EXT. GARDEN - LATER 2A\n";

class ExportCommand : public AppTest {
 protected:
  void SetUp() override { start_app(); }

  QString output_folder(const QString& script_name) const {
    return home_.filePath(script_name + " (Tavrin)");
  }
  void expect_only_message(MessageKind kind, const QString& title, const QString& text) {
    const ShownMessage& message = only_message();
    EXPECT_EQ(message.kind, kind);
    EXPECT_EQ(message.title, title);
    EXPECT_EQ(message.text, text);
    dialogs_->shown.clear();
  }
};

TEST_F(ExportCommand, RefusesWithoutAScript) {
  click("Export Files");
  expect_only_message(MessageKind::error, "Error", "Please select an input file");
  EXPECT_EQ(status_text(), "Ready");
}

TEST_F(ExportCommand, RefusesAScriptThatHasGone) {
  const QString path = write_file("pilot.txt", numbered_script);
  choose_script(path);
  QFile::remove(path);
  click("Export Files");
  expect_only_message(MessageKind::error, "Error", "File not found: " + path);
  EXPECT_EQ(status_text(), "Ready");
  EXPECT_FALSE(QDir(output_folder("pilot")).exists());
}

TEST_F(ExportCommand, RefusesAScriptWithoutScenes) {
  choose_script(write_file("prose.txt", "INT. KITCHEN - DAY\nNo heading the analysis knows.\n"));
  click("Export Files");
  expect_only_message(MessageKind::warning, "No Scenes Detected",
                      "No scenes were detected in the script.\n\n"
                      "Please make sure the script has proper scene headers.\n\n"
                      "Expected formats:\n"
                      "- With numbers: '1 INT. LOCATION'\n"
                      "- Without numbers: 'INT -- LOCATION -- DAY'");
  EXPECT_EQ(status_text(), "Ready");
  EXPECT_FALSE(QDir(output_folder("prose")).exists());
}

TEST_F(ExportCommand, ExportsTheChosenScriptNotTheTypedPath) {
  choose_script(write_file("pilot.txt", numbered_script));
  const QString other = write_file("other.txt", numbered_script);
  app_->input_entry->setText(other);
  click("Export Files");
  EXPECT_TRUE(QDir(output_folder("pilot")).exists());
  EXPECT_FALSE(QDir(output_folder("other")).exists());
}

TEST_F(ExportCommand, StatusBarFollowsEachRun) {
  const QString path = write_file("pilot.txt", numbered_script);
  choose_script(path);

  click("Export Files");
  ShownMessage message = only_message();
  EXPECT_EQ(message.kind, MessageKind::information);
  EXPECT_EQ(message.title, "Success");
  EXPECT_TRUE(
      message.text.startsWith("Export completed!\n\nTotal scene files created: 2\n"
                              "Total scene parts processed: 3\n"))
      << message.text.toStdString();
  EXPECT_TRUE(message.text.endsWith("\nFiles saved in:\n" + output_folder("pilot")));
  EXPECT_EQ(message.status_while_open, "Processing...");
  EXPECT_EQ(status_text(), "Ready");
  dialogs_->shown.clear();

  write_file("pilot.txt", "1 INT. KITCHEN 1\n\xff\n");  // no longer UTF-8
  click("Export Files");
  message = only_message();
  EXPECT_EQ(message.kind, MessageKind::error);
  EXPECT_EQ(message.title, "Error");
  EXPECT_TRUE(message.text.startsWith("An error occurred:\n")) << message.text.toStdString();
  EXPECT_EQ(message.status_while_open, "Processing...");
  EXPECT_EQ(status_text(), "Error");
  dialogs_->shown.clear();

  QFile::remove(path);
  click("Export Files");
  expect_only_message(MessageKind::error, "Error", "File not found: " + path);
  EXPECT_EQ(status_text(), "Error");

  write_file("pilot.txt", numbered_script);
  click("Export Files");
  EXPECT_EQ(only_message().title, "Success");
  EXPECT_EQ(status_text(), "Ready");
}

TEST_F(ExportCommand, FollowsTheCurrentOptions) {
  choose_script(write_file("pilot.txt", numbered_script));
  click_check_box("Group into folders of 10 scenes");
  click_check_box("Bundle lettered scenes");
  click("Export Files");
  EXPECT_EQ(only_message().title, "Success");
  const QDir folder(output_folder("pilot"));
  EXPECT_EQ(folder.entryList(QDir::Files, QDir::Name),
            (QStringList{"pilot SC1.txt", "pilot SC2.txt", "pilot SC2A.txt"}));
}

// A script's path may look like markup; the box must show it as written.
TEST(ModalDialogs, ShowMessageTextsAsPlainText) {
  QWidget main_window;
  ModalDialogs dialogs(&main_window);
  const QString text = "File not found: /scripts/<b>Draft</b> &amp; notes.txt";
  Qt::TextFormat format = Qt::RichText;
  QString shown_text;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    format = box->textFormat();
    shown_text = box->text();
    box->accept();
  });
  dialogs.show_message(MessageKind::error, "Error", text);
  EXPECT_EQ(format, Qt::PlainText);
  EXPECT_EQ(shown_text, text);
}

}  // namespace
}  // namespace tavrin::testing
