/*
 * Drives the export commands of a running main window and checks the files written, the message
 * shown and the status bar. The ExportCommand tests start the application in SetUp, load a script
 * from home_, press a button or menu entry, and then read what dialogs_ recorded. Recorded
 * messages stay in dialogs_->shown until a test clears them, so a test that calls only_message()
 * again after another export must clear them in between. The ModalDialogs tests and the test for
 * late progress open real message boxes instead, which a timer has to answer from inside the box's
 * own event loop.
 */
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

#include <functional>

#include "tests/app/app_fixture.h"

namespace tavrin::testing {
namespace {

// Three headings that give two rows and, with lettered scenes bundled, two files: 2A joins scene
// 2. The reports below therefore speak of 2 files but 3 parts.
const QByteArray numbered_script =
    "1 INT. KITCHEN - DAY 1\nSteam.\n2 EXT. GARDEN - NIGHT 2\nRain.\n2A EXT. GARDEN - LATER 2A\n";

// The window is already running when a test body begins, with no script loaded; a test that needs
// one calls choose_script() itself.
class ExportCommand : public AppTest {
 protected:
  void SetUp() override { start_app(); }

  // Takes the script's name without its extension and gives the folder beside a script in home_:
  // "pilot" becomes "pilot (Tavrin)". It only builds the path, so tests can also use it to check
  // that no folder was made.
  QString output_folder(const QString& script_name) const {
    return home_.filePath(script_name + " (Tavrin)");
  }
  // For messages whose whole text is known. The clear comes last, after the fields have been read,
  // so that the next export in the same test again leaves a single message.
  void expect_only_message(MessageKind kind, const QString& title, const QString& text) {
    const ShownMessage& message = only_message();
    EXPECT_EQ(message.kind, kind);
    EXPECT_EQ(message.title, title);
    EXPECT_EQ(message.text, text);
    dialogs_->shown.clear();
  }
};

// The refusal comes before a job starts, so the status bar keeps its text even though an error is
// shown.
TEST_F(ExportCommand, RefusesWithoutAScript) {
  click("Export Files");
  expect_only_message(MessageKind::error, "Error", "Please select an input file");
  EXPECT_EQ(status_text(), "Ready");
}

// The script is loaded first and deleted afterwards, so the window still holds a path that no
// longer leads to a file. The export must notice this before it makes the output folder.
TEST_F(ExportCommand, RefusesAScriptThatHasGone) {
  const QString path = write_file("pilot.txt", numbered_script);
  choose_script(path);
  QFile::remove(path);
  click("Export Files");
  expect_only_message(MessageKind::error, "Error", "File not found: " + path);
  EXPECT_EQ(status_text(), "Ready");
  EXPECT_FALSE(QDir(output_folder("pilot")).exists());
}

// The heading has neither a scene number nor capitals, so it matches none of the forms the message
// lists. Finding no scenes is a warning, not an error, and leaves no empty folder behind.
TEST_F(ExportCommand, RefusesAScriptWithoutScenes) {
  choose_script(write_file("prose.txt", "Int. kitchen - day\nNo heading the analysis knows.\n"));
  click("Export Files");
  expect_only_message(MessageKind::warning, "No Scenes Detected",
                      "No scenes were detected in the script.\n\n"
                      "Please make sure the script has proper scene headers.\n\n"
                      "Expected formats:\n"
                      "- With numbers: '1 INT. LOCATION'\n"
                      "- Without numbers: 'INT -- LOCATION -- DAY'\n\n"
                      "Tavrin also reads scene numbers such as A1, 12A, 12-A and 12pt1/2; the "
                      "type words INT, EXT, EST, INT./EXT, EXT./INT, INT/EXT, EXT/INT, I/E, I./E "
                      "and INT.-EXT, with or without a dot, and OMITTED in numbered headings; "
                      "unnumbered headings in capitals such as 'INT. LOCATION - DAY'; and the "
                      "scene headings that a Final Draft or Fountain file marks.");
  EXPECT_EQ(status_text(), "Ready");
  EXPECT_FALSE(QDir(output_folder("prose")).exists());
}

// setText() changes the field without opening anything, as Return would. Both files exist and hold
// the same scenes, so the folder's name alone tells which of them was exported.
TEST_F(ExportCommand, ExportsTheChosenScriptNotTheTypedPath) {
  choose_script(write_file("pilot.txt", numbered_script));
  const QString other = write_file("other.txt", numbered_script);
  script_field()->setText(other);
  click("Export Files");
  EXPECT_TRUE(QDir(output_folder("pilot")).exists());
  EXPECT_FALSE(QDir(output_folder("other")).exists());
}

// Four runs in a row, because the status depends on the run before: success gives "Ready", a
// failed export "Error", a refusal leaves the text as it was, and the next success brings "Ready"
// back.
TEST_F(ExportCommand, StatusBarFollowsEachRun) {
  const QString path = write_file("pilot.txt", numbered_script);
  choose_script(path);

  click("Export Files");
  // A copy, not a reference, because it is assigned again after the recorded messages have been
  // cleared.
  ShownMessage message = only_message();
  EXPECT_EQ(message.kind, MessageKind::information);
  EXPECT_EQ(message.title, "Success");
  // Scenes 1, 2 and 2A are three parts; 2 and 2A share a file, which leaves two files.
  EXPECT_TRUE(
      message.text.startsWith("Export completed!\n\nTotal scene files created: 2\n"
                              "Total scene parts processed: 3\n"))
      << message.text.toStdString();
  EXPECT_TRUE(message.text.endsWith("\nFiles saved in:\n" + output_folder("pilot")));
  // The status recorded while the box was open: it must have changed before the box appears, not
  // after it is closed.
  EXPECT_EQ(message.status_while_open, "Ready");
  EXPECT_EQ(status_text(), "Ready");
  dialogs_->shown.clear();

  // The byte 0xff occurs nowhere in valid UTF-8, so the export fails when it reads the changed
  // file. Unlike a missing file, this is found by the job itself, which is why the status turns to
  // "Error".
  write_file("pilot.txt", "1 INT. KITCHEN 1\n\xff\n");  // no longer UTF-8
  click("Export Files");
  message = only_message();
  EXPECT_EQ(message.kind, MessageKind::error);
  EXPECT_EQ(message.title, "Error");
  EXPECT_TRUE(message.text.startsWith("An error occurred:\n")) << message.text.toStdString();
  EXPECT_EQ(message.status_while_open, "Error");
  EXPECT_EQ(status_text(), "Error");
  dialogs_->shown.clear();

  // Nothing runs here, so the "Error" still shown is the one left by the run before.
  QFile::remove(path);
  click("Export Files");
  expect_only_message(MessageKind::error, "Error", "File not found: " + path);
  EXPECT_EQ(status_text(), "Error");

  write_file("pilot.txt", numbered_script);
  click("Export Files");
  EXPECT_EQ(only_message().title, "Success");
  EXPECT_EQ(status_text(), "Ready");
}

// Both boxes start ticked, so a click turns each option off. Without bundling, 2A gets a file of
// its own; without grouping, the files lie directly in the output folder, where entryList(), which
// does not look into subfolders, finds them.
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

TEST_F(ExportCommand, ExportsTheSelectedRowsOnly) {
  // Rows 1, 2 (2, 2A) and 3 omitted; 2A stands apart from 2 in the script.
  choose_script(write_file("pilot.txt", "1 INT. A 1\n2 INT. B 2\n3 OMITTED 3\n2A EXT. C 2A\n"));
  show_main_window();
  click_check_box("Group into folders of 10 scenes");
  click_check_box("Bundle lettered scenes");
  // An empty files list means that nothing may be written, and the title then has to say so.
  const struct {
    QStringList picked;  // a click on the first, Ctrl-clicks on the others
    QStringList files;
    QString title;
  } cases[] = {
      {{"2"}, {"pilot SC2.txt", "pilot SC2A.txt"}, "Success"},
      {{"1", "2"}, {"pilot SC1.txt", "pilot SC2.txt", "pilot SC2A.txt"}, "Success"},
      {{"3"}, {}, "Nothing Exported"},  // omitted scenes are ignored
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picked.join(", ").toStdString());
    // Files from the round before would otherwise be counted again: the last case expects none,
    // but the second has just written three.
    QDir(output_folder("pilot")).removeRecursively();
    // The plain click drops the selection left by the round before, and the Ctrl-clicks add to it.
    // A Ctrl-click on the first row would carry the old rows along.
    for (const QString& key : c.picked) {
      click_row(key, key == c.picked.front() ? Qt::NoModifier : Qt::ControlModifier);
    }
    // Opened on a row that is already selected, so that the entry applies to the whole selection.
    QMenu* menu = open_scene_list_menu(c.picked.back());
    ASSERT_NE(menu, nullptr);
    // Taken by position, so the text is checked before it is chosen; a menu in another order stops
    // the test here instead of running another command.
    QAction* export_selected = menu->actions()[1];
    ASSERT_EQ(export_selected->text(), "Export Selected Scenes...");
    choose_menu_entry(menu, export_selected);
    settle();
    const ShownMessage message = only_message();
    EXPECT_EQ(message.title, c.title);
    EXPECT_EQ(message.offered_button, "Show Folder");
    EXPECT_EQ(message.status_while_open, "Ready");
    EXPECT_EQ(status_text(), "Ready");
    // Row 2 stands for scenes 2 and 2A. With bundling off it still exports both, but into two
    // files.
    EXPECT_EQ(QDir(output_folder("pilot")).entryList(QDir::Files, QDir::Name), c.files);
    dialogs_->shown.clear();
  }
}

// The button is disabled without a selection, so the command is also called directly. It must then
// do nothing at all: no message, no folder.
TEST_F(ExportCommand, WithoutASelectedRowExportsNothing) {
  choose_script(write_file("pilot.txt", numbered_script));
  EXPECT_FALSE(button("Export Selected Scenes")->isEnabled());
  root_->export_chosen();
  settle();
  EXPECT_TRUE(dialogs_->shown.empty());
  EXPECT_FALSE(QDir(output_folder("pilot")).exists());
}

// The button beside "Export Files" exports the chosen rows into the folder the user picks, the
// script's own output folder offered first.
TEST_F(ExportCommand, ExportSelectedScenesAsksForTheFolder) {
  choose_script(write_file("pilot.txt", numbered_script));
  show_main_window();
  click_check_box("Group into folders of 10 scenes");
  click_row("2");
  ASSERT_TRUE(button("Export Selected Scenes")->isEnabled());
  // Only a path so far: the test does not make this folder, so the export has to.
  const QString day = home_.filePath("day 12");
  // Queues the answer that the folder dialog will give when the command asks for it.
  dialogs_->folder_answers.push_back(day);
  click("Export Selected Scenes");
  EXPECT_EQ(dialogs_->folder_dialog_suggestion, output_folder("pilot"));
  EXPECT_EQ(only_message().title, "Success");
  EXPECT_EQ(QDir(day).entryList(QDir::Files, QDir::Name), (QStringList{"pilot SC2.txt"}));
  // Offering the script's own folder must not create it when the user picks another.
  EXPECT_FALSE(QDir(output_folder("pilot")).exists());

  dialogs_->shown.clear();
  // A cancelled dialog is an answer like the others here, a null string. The command ends without
  // a message, since the user already knows.
  dialogs_->folder_answers.push_back(QString());  // cancelled
  click("Export Selected Scenes");
  EXPECT_TRUE(dialogs_->shown.empty());
}

// The folder offered is the one that the export writes, named as the engine names it: a script
// whose name begins with its only dot keeps its whole name.
TEST_F(ExportCommand, ExportSelectedScenesOffersTheFolderThatTheExportWrites) {
  show_main_window();
  // Only the last extension is cut: "pilot.v2.txt" gives "pilot.v2". By the same rule ".script"
  // would give an empty name, as QFileInfo::completeBaseName() does, hence the exception.
  const struct {
    const char* script;
    const char* folder;
  } cases[] = {{".script", ".script (Tavrin)"}, {"pilot.v2.txt", "pilot.v2 (Tavrin)"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    // Loading the script comes before the click, because the row to choose belongs to the list of
    // the script just loaded.
    choose_script(write_file(c.script, numbered_script));
    click_row("2");
    dialogs_->shown.clear();
    click("Export Selected Scenes");  // the folder offered, taken as it is
    EXPECT_EQ(dialogs_->folder_dialog_suggestion, home_.filePath(c.folder));
    EXPECT_EQ(only_message().title, "Success");
    EXPECT_TRUE(QDir(home_.filePath(c.folder)).exists());
  }
}

// Scripts of one name from two folders, their chosen scenes exported into one folder: the second
// fails before it writes anything rather than replace the first one's files.
TEST_F(ExportCommand, ExportSelectedScenesReplacesNoOtherScriptsFiles) {
  ASSERT_TRUE(QDir(home_.path()).mkpath("ep1"));
  ASSERT_TRUE(QDir(home_.path()).mkpath("ep2"));
  const QString day = home_.filePath("day 12");
  show_main_window();
  // Without grouping, both exports aim at the same path, "day 12/pilot SC1.txt".
  click_check_box("Group into folders of 10 scenes");
  for (const QString episode : {"ep1", "ep2"}) {
    // The heading carries the episode's name, so the file's text shows later which script it came
    // from.
    choose_script(write_file(episode + "/pilot.txt", "1 INT. " + episode.toUtf8() + " 1\n"));
    click_row("1");
    dialogs_->folder_answers.push_back(day);
    click("Export Selected Scenes");
  }
  // The messages are not cleared between the rounds, so they stand here in the order of the
  // exports. The sizes are asserted first because the lines below index into the list.
  ASSERT_EQ(dialogs_->shown.size(), 2u);
  EXPECT_EQ(dialogs_->shown[0].title, "Success");
  EXPECT_EQ(dialogs_->shown[1].title, "Error");
  EXPECT_EQ(dialogs_->shown[1].text, "An error occurred:\n\"" + home_.filePath("ep2/pilot.txt") +
                                         "\" could not be exported: its file \"" + day +
                                         "/pilot SC1.txt\" would replace "
                                         "the file of that name exported from \"" +
                                         home_.filePath("ep1/pilot.txt") +
                                         "\"; export it into another folder");
  QFile written(day + "/pilot SC1.txt");
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  // The first script's text must have survived. The file starts with four line breaks, and the
  // newline that ends the script is kept, whereas scenes followed by another one, as in the long
  // export below, end without it.
  EXPECT_EQ(written.readAll(), "\n\n\n\n1 INT. ep1 1\n");
}

// An export that writes nothing is no success. The export is refreshed before it writes, so a
// chosen row may have gone from the script.
TEST_F(ExportCommand, AnExportThatWritesNoFileSaysWhy) {
  choose_script(write_file("pilot.txt", "1 INT. A 1\n2 INT. B 2\n3 OMITTED 3\n"));
  show_main_window();
  // The case that rewrites the script stands last, since the file stays changed after it.
  const struct {
    const char* row;
    QByteArray rewritten;  // the script written anew before the export; empty: as it is
    QString why;
  } cases[] = {
      {"3", {}, "No scene file was written: the scenes to export are all omitted"},
      {"2", "1 INT. A 1\n3 OMITTED 3\n",
       "No scene file was written: the chosen scenes are no longer in the script"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    // The row is chosen from the old list before the file changes. In the second case scene 2 is
    // therefore selected but no longer in the script when the export reads it again.
    click_row(c.row);
    if (!c.rewritten.isEmpty()) {
      write_file("pilot.txt", c.rewritten);
    }
    click("Export Selected Scenes");
    const ShownMessage& message = only_message();
    EXPECT_EQ(message.kind, MessageKind::warning);
    EXPECT_EQ(message.title, "Nothing Exported");
    EXPECT_TRUE(message.text.startsWith(c.why)) << message.text.toStdString();
    dialogs_->shown.clear();
  }
}

// A script edited since it was read is read again before the export, which cuts it in its new
// numbering mode, and the list shows the new rows.
TEST_F(ExportCommand, AChangedScriptIsReadAgainBeforeTheExport) {
  const QString path = write_file("pilot.txt", numbered_script);
  choose_script(path);
  // Changes the numbering mode too: the new headings have no numbers, so the program counts them
  // itself.
  write_file("pilot.txt", "INT -- KITCHEN -- DAY\nSteam.\nEXT - GARDEN - NIGHT\nRain.\n");
  click("Export Files");
  ASSERT_EQ(only_message().title, "Success");
  EXPECT_TRUE(only_message().text.startsWith("Export completed!\n\nTotal scene files created: 2\n"))
      << only_message().text.toStdString();
  EXPECT_EQ(shown_scene_numbers(), (QStringList{"1", "2"}));
  // Both versions of the script give the rows 1 and 2, so it is this suffix that tells the new
  // reading from the old one.
  EXPECT_EQ(info_text(), "Total scenes: 2 (auto-numbered)");
}

// A cancelled export stops between two files: those written are whole, and no temporary file is
// left.
TEST_F(ExportCommand, ALongExportShowsItsProgressAndCanBeCancelled) {
  // Enough scenes that the export is still writing when Cancel is pressed at its first progress.
  constexpr int scene_count = 20000;
  QByteArray script;
  for (int scene = 1; scene <= scene_count; ++scene) {
    script +=
        QByteArray::number(scene) + " INT. ROOM - DAY " + QByteArray::number(scene) + "\nA line.\n";
  }
  choose_script(write_file("long.txt", script));
  // Keeps the files in one folder, so that a plain listing below finds them.
  click_check_box("Group into folders of 10 scenes");
  // Holds the workers back so that the export cannot end before the test has seen the window busy
  // and the progress box open.
  HeldWorkers workers;  // until the progress shows
  // The button's own click() returns while the job is still waiting, which lets the next lines
  // look at the busy window.
  button("Export Files")->click();
  EXPECT_TRUE(root_->busy());
  EXPECT_EQ(status_text(), "Processing...");
  EXPECT_FALSE(button("Export Files")->isEnabled());
  EXPECT_EQ(root_->findChild<QDialog*>(QStringLiteral("export_progress")), nullptr)
      << "shown before the export has run for a while";
  QDialog* progress = shown_progress(QStringLiteral("export_progress"));
  ASSERT_NE(progress, nullptr);
  workers.release(false);
  const auto* bar = progress->findChild<QProgressBar*>();
  // A value above 0 means that writing has begun, so the cancel falls between the first file and
  // the last. The wait gives up after 20 seconds.
  ASSERT_TRUE(QTest::qWaitFor([bar] { return bar->value() > 0; }, 20000));
  EXPECT_TRUE(progress->findChild<QLabel*>()->text().startsWith("Writing scene files: "));
  EXPECT_EQ(bar->maximum(), scene_count);
  press_cancel(progress);
  settle();
  const ShownMessage& message = only_message();
  EXPECT_EQ(message.title, "Export Cancelled");
  // The phrase must stand in the text once, not be repeated by the window and by the error it
  // passes on.
  EXPECT_EQ(message.text.count("Export cancelled"), 1) << message.text.toStdString();
  // Hidden files are listed as well, so that a temporary file with a name starting with a dot
  // would be seen and fail the checks below.
  const QStringList written = QDir(output_folder("long")).entryList(QDir::Files | QDir::Hidden);
  EXPECT_GT(written.size(), 0);
  EXPECT_LT(written.size(), scene_count);
  for (const QString& name : written) {
    QFile file(QDir(output_folder("long")).filePath(name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // "long SC" has 7 characters and ".txt" has 4, so "long SC12.txt" gives "12", from which the
    // file's whole expected text follows.
    const QByteArray number = name.mid(7).chopped(4).toUtf8();  // "long SC<number>.txt"
    const QByteArray text = file.readAll();
    EXPECT_EQ(text, "\n\n\n\n" + number + " INT. ROOM - DAY " + number + "\nA line.")
        << name.toStdString();
  }
  EXPECT_TRUE(button("Export Files")->isEnabled());
  EXPECT_EQ(status_text(), "Ready");
}

// The script is chosen by a relative path, so that the export names a relative output folder.
TEST_F(ExportCommand, ShowFolderOpensTheOutputFolderWhole) {
  // The working directory belongs to the whole process. The guard puts it back even when an ASSERT
  // leaves the test early, and it reads the old path here, before the change below.
  const auto restore =
      qScopeGuard([previous = QDir::currentPath()] { QDir::setCurrent(previous); });
  QDir::setCurrent(home_.path());
  write_file("pilot.txt", numbered_script);
  choose_script("pilot.txt");
  // An absolute path, while the report names "./pilot (Tavrin)". The folder handed over for
  // opening must be the absolute one.
  const QString folder = output_folder("pilot");
  const struct {
    const char* name;
    bool show_folder;
    bool folder_opens;
    QStringList opened;
    QStringList errors;
  } cases[] = {
      {"OK", false, true, {}, {}},
      {"Show Folder", true, true, {folder}, {}},
      {"Show Folder, no file manager",
       true,
       false,
       {folder},
       {"The folder could not be shown: no program that shows folders was found on this system. "
        "Open it yourself; its path can be selected and copied here:\n\n" +
        folder}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs_->choose_offered_button = c.show_folder;
    dialogs_->folders_open = c.folder_opens;
    dialogs_->opened_folders.clear();
    dialogs_->shown.clear();
    click("Export Files");
    ASSERT_FALSE(dialogs_->shown.empty());
    EXPECT_EQ(dialogs_->shown.front().offered_button, "Show Folder");
    EXPECT_TRUE(dialogs_->shown.front().text.endsWith("\n./pilot (Tavrin)"));
    EXPECT_EQ(dialogs_->opened_folders, c.opened);
    QStringList errors;
    // The first message is the export's report; what follows it can only come from the attempt to
    // show the folder.
    for (std::size_t i = 1; i < dialogs_->shown.size(); ++i) {
      errors << dialogs_->shown[i].text;
    }
    EXPECT_EQ(errors, c.errors);
    // A folder that could not be shown does not make the export a failure.
    EXPECT_EQ(status_text(), "Ready");
  }
}

// A job's progress never outlives it: the box that reports a short job stays open past every
// delay after which a progress box could show, no progress box comes over it, and once OK has
// closed it the window answers.
TEST_F(ExportCommand, NoProgressComesBackOverTheReport) {
  // The lambdas hold the fixture and look up root_ when they run, so they act on the window
  // started in their own round.
  const struct {
    const char* job;
    std::function<void()> run;
    QString title;
  } cases[] = {
      {"export", [this] { click("Export Files"); }, "Success"},
      {"failed reading", [this] { root_->open_script(home_.filePath("gone.txt")); }, "Error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.job);
    // Real boxes are needed here: a recorded message opens no window that a progress box could
    // cover.
    start_app_with_modal_dialogs();
    show_main_window();
    open_script(write_file("pilot.txt", numbered_script));
    QString report_title;
    QStringList shown_over_it;
    QTimer answer;
    // Looks every 50 ms for an active message box. The cast gives null for no window and for
    // another kind of dialog, such as a progress box, and the timer then simply tries again.
    QObject::connect(&answer, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) {
        return;
      }
      // Must come before the wait below, which runs the event loop: the timer would fire again and
      // enter this lambda a second time.
      answer.stop();
      report_title = box->windowTitle();
      QTest::qWait(5000);  // Qt's own progress dialog shows itself after 4 seconds
      for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window != box && window != root_.get()) {
          shown_over_it << window->objectName();
        }
      }
      QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    // Started before the job, because the report box holds the code that opens it until the timer
    // has pressed OK.
    answer.start(50);
    c.run();
    settle();
    EXPECT_EQ(report_title, c.title);
    EXPECT_EQ(shown_over_it, QStringList());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    root_->activateWindow();  // a window blocked by a modal one would hand it on
    EXPECT_TRUE(becomes_active(root_.get()));
    EXPECT_TRUE(button("Export Files")->isEnabled());
  }
}

// A script's path may look like markup; the box must show it as written.
TEST(ModalDialogs, ShowMessageTextsAsPlainText) {
  QWidget main_window;
  ModalDialogs dialogs(&main_window);
  const QString text = "File not found: /scripts/<b>Draft</b> &amp; notes.txt";
  // Starts as the opposite of what is expected, so PlainText can only have come from the box.
  Qt::TextFormat format = Qt::RichText;
  QString shown_text;
  // show_message() does not return until the box is closed. The timer's zero delay lets it fire as
  // soon as the box's event loop runs, where it reads the box and closes it.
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

// The report box offers "Show Folder" beside "OK", which stays the default and answers Escape.
TEST(ModalDialogs, AnOfferedButtonStandsBesideTheDefaultOk) {
  QWidget main_window;
  ModalDialogs dialogs(&main_window);
  // Four ways to close the box; only a press on the offered button may give true.
  const struct {
    const char* name;
    std::function<void(QMessageBox*)> close;
    bool chosen;
  } cases[] = {
      {"OK", [](QMessageBox* box) { box->button(QMessageBox::Ok)->click(); }, false},
      {"Escape", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); }, false},
      {"Return", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); }, false},
      {"Show Folder",
       [](QMessageBox* box) {
         // The offered button is none of QMessageBox's standard buttons, so it has to be found by
         // its text.
         for (QAbstractButton* button : box->buttons()) {
           if (button->text() == "Show Folder") {
             button->click();
           }
         }
       },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QStringList buttons;
    QString default_button;
    Qt::TextFormat format = Qt::RichText;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      for (const QAbstractButton* button : box->buttons()) {
        // An ampersand in a button's text marks its shortcut key and is not part of the label.
        buttons << button->text().remove('&');
      }
      default_button = box->defaultButton()->text().remove('&');
      format = box->textFormat();
      c.close(box);
    });
    EXPECT_EQ(dialogs.show_message_offering(MessageKind::information, "Success", "<b>Done</b>",
                                            "Show Folder"),
              c.chosen);
    // The box may list its buttons in another order; only which ones it has matters here.
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{"OK", "Show Folder"}));
    EXPECT_EQ(default_button, "OK");
    EXPECT_EQ(format, Qt::PlainText);
  }
}

}  // namespace
}  // namespace tavrin::testing
