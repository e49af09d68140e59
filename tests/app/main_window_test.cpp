/*
 * Checks the main window around the script it has loaded: start values, opening by dialog, field
 * or drop, cancelled and failed readings, focus, and layout. Unlike the export tests, the tests
 * here call start_app() themselves, so that a test can first write a preferences file or block its
 * folder. Opening a script starts a job whose result arrives through the event loop; tests that
 * must look at the window in the middle of it hold the workers with HeldWorkers and release them
 * later. A reading that fails or is cancelled must leave the path, title and list of the previous
 * script together.
 */
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>
#include <QUrl>

#include "app/scene_table_model.h"
#include "app/widget_layout.h"
#include "prefs/preference_mapping.h"
#include "tests/app/app_fixture.h"

namespace tavrin::testing {
namespace {

// Gives the rows 1 and 2, since 2A is bundled with 2.
const QByteArray numbered_script =
    "1 INT. KITCHEN - DAY 1\nSteam.\n2 EXT. GARDEN - NIGHT 2\n2A EXT. GARDEN - LATER 2A\n";
// Two headings without numbers; the program numbers them 1 and 2 itself, so the row numbers alone
// do not tell this script from the numbered one.
const QByteArray unnumbered_script = "INT -- KITCHEN -- DAY\nSteam.\nEXT - GARDEN - NIGHT\n";

class MainWindow : public AppTest {
 protected:
  // One value for each option, in the order omitted, multi-part, lettered, folders of 10.
  // Unticking "Bundle lettered scenes", for example, gives true, true, false, true.
  std::vector<bool> ticks() const { return option_states(window_finder(), &QCheckBox::isChecked); }
  std::vector<bool> enabled() const {
    return option_states(window_finder(), &QCheckBox::isEnabled);
  }
  // The label is looked up when the finder is called, so it finds the check box of the window that
  // is running then. It holds the fixture's pointer and must not outlive it.
  std::function<QCheckBox*(const QString&)> window_finder() const {
    return [this](const QString& label) { return check_box(label); };
  }
  // Waits until the reading shows its progress, and presses its Cancel.
  void cancel_reading(const QString& label) {
    // Needs held workers: a short reading could otherwise end before its progress box appears.
    QDialog* progress = shown_progress(QStringLiteral("read_progress"));
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->windowTitle(), "Open");
    EXPECT_EQ(progress->findChild<QLabel*>()->text(), label);
    press_cancel(progress);
  }
};

// Without a script no numbering mode is known, and the four options are all enabled.
TEST_F(MainWindow, StartsTitledAndIdle) {
  start_app();
  EXPECT_EQ(root_->windowTitle(), "Tavrin");
  EXPECT_EQ(status_text(), "Ready");
  EXPECT_EQ(info_text(), "No script loaded");
  EXPECT_TRUE(shown_scene_numbers().isEmpty());
  EXPECT_TRUE(script_field()->text().isEmpty());
  EXPECT_EQ(enabled(), std::vector<bool>(4, true));
}

TEST_F(MainWindow, SetsTheProgramLooks) {
  start_app();
  // The window is not shown in this test, so its style has to be applied by hand before fonts and
  // colours are read.
  root_->ensurePolished();
  // Searches by the "text" property, which labels and buttons share. Without a match it returns an
  // empty family and size 0, which fails the comparison.
  const auto font_of = [this](const QString& text) {
    for (auto* widget : root_->findChildren<QWidget*>()) {
      if (widget->property("text").toString() == text) {
        return std::pair{widget->font().family(), widget->font().pointSize()};
      }
    }
    return std::pair{QString(), 0};
  };
  EXPECT_EQ(font_of("Shooting Script:"), std::pair(QString("Arial"), 10));
  EXPECT_EQ(font_of("Browse..."), std::pair(QString("Arial"), 10));
  EXPECT_EQ(font_of("No script loaded"), std::pair(QString("Arial"), 9));
  const auto* info_line = root_->findChild<QLabel*>("info_line");
  EXPECT_EQ(info_line->palette().color(QPalette::WindowText), QColor("#666666"));
  EXPECT_EQ(root_->palette().color(QPalette::Window), QColor("#f0f0f0"));
}

// Half of the free space on each axis: 1920 - 1000 leaves 920, so x is 460. For 999 the rest is
// -1, whose half must become -1; plain integer division would give 0.
TEST(CentredOrigin, HalvesRoundDownAndMayGoNegative) {
  const struct {
    QSize screen;
    QPoint origin;
  } cases[] = {
      {{1920, 1080}, {460, 180}},
      {{1921, 1081}, {460, 180}},
      {{800, 600}, {-100, -60}},
      {{999, 719}, {-1, -1}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(centred_origin(c.screen, {1000, 720}), c.origin) << c.screen.width();
  }
}

// The frame is cut to the available area but not below the least size of 700 by 500, then centred
// in that area. With the panel above, y is 32 + (1048 - 744) / 2 = 184. On the 640 by 360 screen
// centring would give a negative origin, so the frame starts at 0, 0 and runs over on the right
// and at the bottom.
TEST(FittedFrame, KeepsTheWantedSizeWhereItFitsAndTheTitleBarInReach) {
  const struct {
    const char* screen;
    QRect available;
    QRect frame;
  } cases[] = {
      {"roomy", {0, 0, 1920, 1080}, {460, 168, 1000, 744}},
      {"a panel above", {0, 32, 1920, 1048}, {460, 184, 1000, 744}},
      {"odd halves", {0, 0, 1921, 1081}, {460, 168, 1000, 744}},
      {"too low", {0, 0, 1280, 720}, {140, 0, 1000, 720}},
      {"too narrow and low", {0, 0, 800, 600}, {0, 0, 800, 600}},
      {"below the least size", {0, 0, 640, 360}, {0, 0, 700, 500}},
      {"second screen", {1920, 0, 1280, 720}, {2060, 0, 1000, 720}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fitted_frame({1000, 744}, {700, 500}, c.available), c.frame) << c.screen;
  }
}

// The window keeps its size where the screen has room and otherwise fills the available area,
// centred; on a screen smaller than its least size its title bar stays on the screen. CTest runs
// this on screens of several sizes and scales.
TEST_F(MainWindow, FitsTheScreensAvailableArea) {
  start_app();
  show_main_window();
  // Lets pending geometry changes reach the window before it is measured.
  QCoreApplication::processEvents();
  const QRect available = root_->screen()->availableGeometry();
  const QRect frame = root_->frameGeometry();
  // What the title bar and borders add to the window's own size; it may be zero where windows have
  // no frame.
  const QSize around = frame.size() - root_->size();
  SCOPED_TRACE(::testing::Message()
               << "available " << available.width() << "x" << available.height() << ", frame "
               << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height());
  // expandedTo() takes the larger value on each axis, so the result differs from the available
  // size exactly when the least window does not fit on one of them. Then only the corner with the
  // title bar can be asked for.
  if (available.size().expandedTo(root_->minimumSizeHint() + around) != available.size()) {
    EXPECT_EQ(frame.topLeft(), available.topLeft());
    return;
  }
  EXPECT_TRUE(available.contains(frame));
  EXPECT_EQ(root_->size(), QSize(1000, 720).boundedTo(available.size() - around));
  // One pixel is allowed because halving an odd rest rounds.
  EXPECT_LE(std::abs(frame.center().x() - available.center().x()), 1);
  EXPECT_LE(std::abs(frame.center().y() - available.center().y()), 1);
  // The status bar is at the risk of being cut off when a window is too tall, so its place on the
  // screen is checked separately.
  const auto* status_bar = root_->findChild<QLabel*>("status_bar");
  EXPECT_TRUE(available.contains(QRect(status_bar->mapToGlobal(QPoint()), status_bar->size())));
}

TEST_F(MainWindow, TakesStartValuesFromThePreferencesFile) {
  // A value that is not a boolean counts by whether it is empty: 0, null, "" and [] untick an
  // option, while the text "false" is not empty and ticks it. Keys that are missing, and a file
  // that is not JSON, leave the default, which is ticked.
  const struct {
    const char* file;  // nullptr: no file at all
    std::vector<bool> ticks;
  } cases[] = {
      {nullptr, {true, true, true, true}},
      {R"({"bundle_lettered": false})", {true, true, false, true}},
      {R"({"ignore_omitted": 0, "bundle_multipart": null, "bundle_lettered": "",
           "group_folders": "false"})",
       {false, false, false, true}},
      {R"({"group_folders": []})", {true, true, true, false}},
      {"not json", {true, true, true, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file ? c.file : "no file");
    // Every start leaves a preferences file behind, as checked below, so the one from the round
    // before has to go first.
    QFile::remove(home_.filePath("Library/Application Support/Tavrin/preferences.json"));
    if (c.file != nullptr) {
      write_preferences(c.file);
    }
    start_app();
    EXPECT_EQ(ticks(), c.ticks);
    EXPECT_TRUE(
        QFile::exists(home_.filePath("Library/Application Support/Tavrin/preferences.json")));
  }
}

TEST_F(MainWindow, ClicksChangeTheCurrentOptionsOnly) {
  start_app();
  click_check_box("Bundle lettered scenes");
  click_check_box("Group into folders of 10 scenes");
  EXPECT_EQ(ticks(), (std::vector<bool>{true, true, false, false}));
  // A new manager reads what is stored, which must still be the defaults: a click counts for the
  // running window only.
  EXPECT_EQ(load_preferences(PreferencesManager()), default_preferences());
}

TEST_F(MainWindow, OptionCheckBoxesFollowTheNumberingMode) {
  start_app();
  click_check_box("Bundle multi-part scenes");  // unticked before, and must stay so
  const std::vector<bool> ticked{true, false, true, true};

  choose_script(write_file("notes.txt", unnumbered_script));
  // Without scene numbers only the grouping into folders still applies, so the other three are
  // disabled. Their ticks stay, so that the user's choice is back with the next numbered script.
  EXPECT_EQ(enabled(), (std::vector<bool>{false, false, false, true}));
  EXPECT_EQ(ticks(), ticked);

  choose_script(write_file("pilot.txt", numbered_script));
  EXPECT_EQ(enabled(), std::vector<bool>(4, true));
  EXPECT_EQ(ticks(), ticked);
}

TEST_F(MainWindow, ChoosingAScriptStoresShowsAndAnalysesIt) {
  start_app();
  const QString path = write_file("pilot.txt", numbered_script);
  choose_script(path);
  EXPECT_EQ(dialogs_->file_dialog_title, "Select Shooting Script");
  // Qt separates the filters with two semicolons and shows the first one at the start, so the
  // combined filter has to lead.
  EXPECT_EQ(dialogs_->file_dialog_filters,
            "All scripts (*.txt *.pdf *.fdx *.fountain);;Text files (*.txt);;PDF scripts (*.pdf);;"
            "Final Draft scripts (*.fdx);;Fountain scripts (*.fountain);;All files (*)");
  EXPECT_EQ(script_field()->text(), path);
  EXPECT_EQ(root_->windowTitle(), "pilot.txt - Tavrin");
  EXPECT_EQ(shown_scene_numbers(), (QStringList{"1", "2"}));
  // Counts the rows, not the three headings.
  EXPECT_EQ(info_text(), "Total scenes: 2");
  EXPECT_EQ(status_text(), "Ready");
  EXPECT_TRUE(dialogs_->shown.empty());
}

TEST_F(MainWindow, CancellingChangesNothing) {
  start_app();
  const QString path = write_file("pilot.txt", numbered_script);
  choose_script(path);
  click("Browse...");  // cancelled: no answer queued
  EXPECT_EQ(script_field()->text(), path);
  EXPECT_EQ(shown_scene_numbers(), (QStringList{"1", "2"}));
  EXPECT_EQ(info_text(), "Total scenes: 2");
  EXPECT_TRUE(dialogs_->shown.empty());
}

// Whatever fails to open, the window goes on showing the script it had, under that script's own
// path, and the status bar says the open failed until a later command succeeds.
TEST_F(MainWindow, AFailedOpenReportsAndKeepsThePreviousScriptWithItsPath) {
  start_app();
  const QString path = write_file("pilot.txt", numbered_script);
  choose_script(path);
  // Three failures at different points: bytes that are not text, a file that only begins like a
  // PDF, and a path with no file.
  const struct {
    const char* name;
    QString chosen;
  } cases[] = {
      {"not UTF-8", write_file("broken.txt", "1 INT. KITCHEN 1\n\xff\xfe\n")},
      {"damaged PDF", write_file("damaged.pdf", "%PDF-1.4\nnot a PDF at all")},
      {"missing", home_.filePath("gone.txt")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs_->shown.clear();
    choose_script(c.chosen);
    const ShownMessage& message = only_message();
    EXPECT_EQ(message.kind, MessageKind::error);
    EXPECT_EQ(message.title, "Error");
    EXPECT_TRUE(message.text.startsWith("Failed to analyze script:\n"))
        << message.text.toStdString();
    // Something must follow the fixed first line, namely the reason, whose wording differs from
    // case to case.
    EXPECT_GT(message.text.size(), QString("Failed to analyze script:\n").size());
    EXPECT_EQ(message.status_while_open, "Error");
    EXPECT_EQ(script_field()->text(), path);
    EXPECT_EQ(root_->windowTitle(), "pilot.txt - Tavrin");
    EXPECT_EQ(shown_scene_numbers(), (QStringList{"1", "2"}));
    EXPECT_EQ(info_text(), "Total scenes: 2");
  }
  choose_script(path);
  EXPECT_EQ(status_text(), "Ready");
}

TEST_F(MainWindow, ACancelledReadingChangesNothingEvenWhenItEnds) {
  start_app();
  const QString path = write_file("pilot.txt", numbered_script);
  choose_script(path);
  const QString other = write_file("other.txt", unnumbered_script);
  // Has to stand before the reading starts, which could otherwise end before it is cancelled.
  HeldWorkers workers;
  root_->open_script(other);
  EXPECT_TRUE(root_->busy());
  EXPECT_EQ(status_text(), "Reading...");
  cancel_reading("Reading other.txt...");
  // The same checks run twice: right after Cancel, with the worker still held, and after the
  // reading has ended. Its late result must be dropped without a change or a message.
  for (const char* moment : {"cancelled", "its reading ended"}) {
    SCOPED_TRACE(moment);
    if (std::string_view(moment) == "its reading ended") {
      workers.release();
      // Delivers what the finished worker has sent to the window; without this the second round
      // would check too early.
      QCoreApplication::processEvents();
    }
    EXPECT_FALSE(root_->busy());
    EXPECT_EQ(status_text(), "Ready");
    EXPECT_EQ(script_field()->text(), path);
    EXPECT_EQ(root_->windowTitle(), "pilot.txt - Tavrin");
    EXPECT_EQ(shown_scene_numbers(), (QStringList{"1", "2"}));
    EXPECT_TRUE(dialogs_->shown.empty());
    // An object given to deleteLater() is still a child until such an event is handled. Handling
    // it here shows whether the progress box is really gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(root_->findChild<QDialog*>(QStringLiteral("read_progress")), nullptr);
  }
  // Opening the same script again shows that the dropped job blocks nothing.
  choose_script(other);
  EXPECT_EQ(script_field()->text(), other);
  EXPECT_EQ(shown_scene_numbers().size(), 2);
}

// A new job may start while a dropped one still waits for its worker, and the window may close
// meanwhile.
TEST_F(MainWindow, ANewReadingStartsWhileADroppedOneWaits) {
  start_app();
  const QString path = write_file("pilot.txt", numbered_script);
  const QString other = write_file("other.txt", unnumbered_script);
  HeldWorkers workers;
  root_->open_script(other);
  cancel_reading("Reading other.txt...");
  // The first reading is cancelled but still held, so the window has to accept this one while the
  // old one is pending.
  root_->open_script(path);
  EXPECT_TRUE(root_->busy());
  workers.release();
  settle();
  // Both scripts give the rows 1 and 2, so the path is what shows whose result was taken.
  EXPECT_EQ(script_field()->text(), path);
  EXPECT_EQ(shown_scene_numbers(), (QStringList{"1", "2"}));
}

TEST_F(MainWindow, ClosingWhileAReadingWaitsEndsCleanly) {
  start_app();
  const QString path = write_file("pilot.txt", numbered_script);
  HeldWorkers workers;
  root_->open_script(path);
  // Destroys the window while its reading is pending. The worker ends only afterwards, and its
  // result must not reach the deleted window; the test has no expectation beyond getting to its
  // end.
  root_.reset();
  workers.release();
  QCoreApplication::processEvents();
}

// With no earlier script to fall back on, the window must look as it did at the start and not show
// the path that failed.
TEST_F(MainWindow, AFailedFirstOpenLeavesTheWindowEmpty) {
  start_app();
  choose_script(home_.filePath("gone.txt"));
  EXPECT_EQ(only_message().title, "Error");
  EXPECT_TRUE(script_field()->text().isEmpty());
  EXPECT_EQ(root_->windowTitle(), "Tavrin");
  EXPECT_TRUE(shown_scene_numbers().isEmpty());
  EXPECT_EQ(info_text(), "No script loaded");
}

// Return in the script field opens what was typed; leaving the field with an edit that was not
// opened puts the loaded script's path back.
TEST_F(MainWindow, TheScriptFieldOpensOnReturnAndOtherwiseShowsTheLoadedScript) {
  start_app();
  show_main_window();
  const QString pilot = write_file("pilot.txt", numbered_script);
  const QString notes = write_file("notes.txt", unnumbered_script);
  script_field()->setFocus();
  type_script_path(pilot);
  EXPECT_EQ(script_field()->text(), pilot);
  EXPECT_EQ(shown_scene_numbers(), (QStringList{"1", "2"}));

  script_field()->setFocus();
  // Selecting first makes the typed path replace the old one instead of being added to it.
  script_field()->selectAll();
  QTest::keyClicks(script_field(), notes);
  search_entry()->setFocus();  // leaves the field without Return
  EXPECT_EQ(script_field()->text(), pilot);
  EXPECT_EQ(shown_scene_numbers(), (QStringList{"1", "2"}));

  // The export shows that the field was not merely redrawn: the loaded script is still pilot.txt.
  click("Export Files");
  EXPECT_TRUE(QDir(home_.filePath("pilot (Tavrin)")).exists());
  EXPECT_FALSE(QDir(home_.filePath("notes (Tavrin)")).exists());

  script_field()->setFocus();
  type_script_path(notes);
  EXPECT_EQ(script_field()->text(), notes);
  EXPECT_EQ(root_->windowTitle(), "notes.txt - Tavrin");
  EXPECT_EQ(info_text(), "Total scenes: 2 (auto-numbered)");
}

// A command that disables the focused widget while it runs gives the focus back at its end, so
// that the next key goes where the user was.
TEST_F(MainWindow, TheFocusGoesBackWhereTheUserWas) {
  start_app();
  show_main_window();
  const QString pilot = write_file("pilot.txt", numbered_script);
  // The order matters: the first case loads the script that the later ones work with. Widgets are
  // looked up by function, when their round begins.
  const struct {
    const char* how;
    std::function<QWidget*()> focused;
    std::function<void()> command;
  } cases[] = {
      {"Return in the script field", [this] { return script_field(); },
       [this, pilot] { type_script_path(pilot); }},
      {"Return on Export Files", [this] { return button("Export Files"); },
       [this] { QTest::keyClick(button("Export Files"), Qt::Key_Return); }},
      {"Ctrl+E in the list", [this] { return scene_list(); },
       [this] { QTest::keyClick(scene_list(), Qt::Key_E, Qt::ControlModifier); }},
      {"Ctrl+R in the search entry", [this] { return search_entry(); },
       [this] { QTest::keyClick(search_entry(), Qt::Key_R, Qt::ControlModifier); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    QWidget* widget = c.focused();
    widget->setFocus();
    // The window system may grant the focus with a delay, and a key sent too early would go
    // elsewhere.
    ASSERT_TRUE(QTest::qWaitFor([widget] { return widget->hasFocus(); }));
    c.command();
    settle();
    EXPECT_EQ(QApplication::focusWidget(), widget);
  }
}

// The script is read again quietly when it changes on disk: a path being typed stays as it is,
// with the focus; and a script deleted and put back is still watched.
TEST_F(MainWindow, AChangeOnDiskLeavesTheUserAlone) {
  start_app();
  show_main_window();
  const QString path = write_file("pilot.txt", numbered_script);
  open_script(path);
  script_field()->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([this] { return script_field()->hasFocus(); }));
  // Leaves an unfinished edit in the field, which the reading below must not overwrite.
  script_field()->selectAll();
  QTest::keyClicks(script_field(), home_.filePath("other"));
  // The class name is written out in full because the fixture here is called MainWindow too.
  QSignalSpy reread(root_.get(), &tavrin::MainWindow::job_ended);
  write_file("pilot.txt", numbered_script + "3 INT. HALL 3\n");
  // Three rows from four headings, with 2A in row 2. The wait allows for the time until the change
  // is noticed and read.
  ASSERT_TRUE(QTest::qWaitFor([this] { return shown_scene_numbers().size() == 3; }, 10000));
  EXPECT_EQ(script_field()->text(), home_.filePath("other"));
  EXPECT_TRUE(script_field()->hasFocus());

  reread.clear();
  QFile::remove(path);
  // Waiting for this job also makes sure that the deletion was noticed before the file comes back;
  // otherwise the test could pass without the watch ever being lost.
  ASSERT_TRUE(reread.wait(10000));  // tried, and failed quietly
  EXPECT_TRUE(dialogs_->shown.empty());
  write_file("pilot.txt", numbered_script + "3 INT. HALL 3\n4 INT. ROOF 4\n");
  EXPECT_TRUE(QTest::qWaitFor([this] { return shown_scene_numbers().size() == 4; }, 10000));
}

// It opens in the loaded script's folder, where the next script most often is, and not in the
// folder where a dialog was last, such as an output folder.
TEST_F(MainWindow, TheOpenDialogStartsInTheLoadedScriptsFolder) {
  start_app();
  // No answer is queued, so the dialog is cancelled, but the folder it was given is still
  // recorded.
  click("Browse...");
  EXPECT_EQ(dialogs_->file_dialog_folder, QString());
  ASSERT_TRUE(QDir(home_.path()).mkpath("Day 3"));
  open_script(write_file("Day 3/pilot.txt", numbered_script));
  click("Browse...");
  EXPECT_EQ(dialogs_->file_dialog_folder, home_.filePath("Day 3"));
}

TEST_F(MainWindow, ADroppedFileIsTakenAsIfChosen) {
  start_app();
  const QString path = write_file("pilot.txt", numbered_script);
  // The drag events keep only a pointer to this data, so it has to live until both have been sent.
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(path)});
  QDragEnterEvent enter(QPoint(500, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  // The window must accept the drag here, or in real use the drop would never be sent to it.
  QApplication::sendEvent(root_.get(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(500, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(root_.get(), &drop);
  EXPECT_TRUE(drop.isAccepted());
  settle();
  EXPECT_EQ(script_field()->text(), path);
  EXPECT_EQ(shown_scene_numbers(), (QStringList{"1", "2"}));
}

// Location takes the spare width; the scene number, I/E and parts fit their texts, at the window's
// minimum size too.
TEST_F(MainWindow, ColumnsFitTheirTextsAndLocationTakesTheRest) {
  start_app();
  choose_script(write_file("pilot.txt",
                           "1 INT. KITCHEN - DAY 1\n"
                           "2 EXT./INT. GARDEN - NIGHT 2\n"
                           "1234A INT. A VERY LONG LOCATION NAME - DAY 1234A\n"
                           "1234 INT. HALL 1234\n"));
  root_->show();
  // Both sizes are read before the first resize, so the starting size is the one the window chose
  // for itself.
  for (const QSize size : {root_->size(), root_->minimumSizeHint()}) {
    SCOPED_TRACE(size.width());
    root_->resize(size);
    QCoreApplication::processEvents();
    const QTreeView* list = scene_list();
    const QFontMetrics metrics = list->fontMetrics();
    const QAbstractItemModel* rows = list->model();
    // The location is left out on purpose: it may be cut short, and the long name in the script
    // would not fit at the minimum size.
    for (const int column : {SceneTableModel::scene_num, SceneTableModel::int_ext,
                             SceneTableModel::pages, SceneTableModel::parts}) {
      for (int row = 0; row < rows->rowCount(); ++row) {
        const QString text = rows->index(row, column).data().toString();
        EXPECT_GE(list->columnWidth(column), metrics.horizontalAdvance(text)) << text.toStdString();
      }
    }
    int total = 0;
    for (int column = 0; column < SceneTableModel::column_count; ++column) {
      total += list->columnWidth(column);
    }
    // Equal widths mean that the columns neither leave a gap nor need scrolling sideways.
    EXPECT_EQ(total, list->viewport()->width());
    EXPECT_GT(list->columnWidth(SceneTableModel::location),
              list->columnWidth(SceneTableModel::parts));
  }
}

TEST_F(MainWindow, ReturnPressesTheFocusedButton) {
  start_app();
  show_main_window();
  choose_script(write_file("pilot.txt", numbered_script));
  QAbstractButton* export_button = button("Export Files");
  export_button->setFocus();
  // A key press, not click(), because the key handling is what is tested. It does not wait for the
  // export, hence settle().
  QTest::keyClick(export_button, Qt::Key_Return);
  settle();
  EXPECT_EQ(only_message().title, "Success");
}

TEST_F(MainWindow, ExitEndsTheEventLoop) {
  start_app();
  // The click is queued because exec() has not started yet. Pressed directly, Exit would ask a
  // loop that is not running to end, and exec() would then wait on.
  QMetaObject::invokeMethod(button("Exit"), &QAbstractButton::click, Qt::QueuedConnection);
  EXPECT_EQ(QApplication::exec(), 0);
}

TEST_F(MainWindow, AnUncreatablePreferenceFolderStopsTheStart) {
  // A plain file takes the name of the first folder on the path to the preferences, so the folders
  // below it cannot be made.
  write_file("Library", "a file where the folder belongs");
  try {
    start_app();
    FAIL() << "the start went on";
  } catch (const std::filesystem::filesystem_error& failure) {
    // The text for the user must name the path and the system's own reason.
    const QString text = preference_folder_failure_text(failure);
    EXPECT_TRUE(text.contains(home_.filePath("Library"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromStdString(failure.code().message())));
  }
  // The start must stop before a window is made.
  EXPECT_EQ(root_, nullptr);
}

}  // namespace
}  // namespace tavrin::testing
