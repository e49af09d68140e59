/*
 * Checks the preferences dialog in two settings: on its own, over a bare parent window with a
 * store under a temporary home folder, and as the main window opens it, through the program and
 * its preferences file. In both, box states are compared as vectors of five booleans in the order
 * of kExportOptions, so index 1 is bundle_multipart and index 4 is pdf_files. A closed dialog is
 * deleted later, so the tests deliver the pending DeferredDelete events before they expect it
 * gone. Keys go to the focused widget, so keyboard tests first wait until the dialog is active.
 */
#include "app/preferences_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <optional>

#include "app/option_boxes.h"
#include "app/widget_layout.h"
#include "tests/app/app_fixture.h"

namespace tavrin::testing {
namespace {

// The exact bytes of a file with default options. It has no pdf_files key: that option is off by
// default, and the saves below with its box unticked do not add one.
const QByteArray default_file =
    "{\n  \"ignore_omitted\": true,\n  \"bundle_multipart\": true,\n"
    "  \"bundle_lettered\": true,\n  \"group_folders\": true\n}";

// The values of the five stored options, in the order of the dialog's boxes.
std::vector<bool> values_of(const ExportOptions& options) {
  std::vector<bool> values;
  for (const ExportOptionEntry& box : kExportOptions) {
    values.push_back(options.*box.member);
  }
  return values;
}

// The inverse of values_of. The vector must not be longer than kExportOptions; options past its
// end keep their defaults.
ExportOptions options_of(const std::vector<bool>& values) {
  ExportOptions options;
  for (std::size_t i = 0; i < values.size(); ++i) {
    options.*kExportOptions[i].member = values[i];
  }
  return options;
}

// The dialog's box of each stored option, in the order of kExportOptions.
std::vector<QCheckBox*> boxes_of(const QWidget* dialog) {
  std::vector<QCheckBox*> boxes;
  for (const char* key :
       {"ignore_omitted", "bundle_multipart", "bundle_lettered", "group_folders", "pdf_files"}) {
    // The boxes are found by object name, the option's key plus "_check", so renaming either
    // breaks every test that goes through here.
    boxes.push_back(dialog->findChild<QCheckBox*>(QLatin1String(key) + QLatin1String("_check")));
    EXPECT_NE(boxes.back(), nullptr) << key;
  }
  return boxes;
}

// Takes the getter as a member pointer, so one loop serves both isChecked and isEnabled. A missing
// box, already reported by boxes_of, counts as false instead of crashing the test.
std::vector<bool> states(const QWidget* dialog, bool (QCheckBox::*state)() const) {
  std::vector<bool> values;
  for (const QCheckBox* box : boxes_of(dialog)) {
    values.push_back(box != nullptr && (box->*state)());
  }
  return values;
}

void click_save(QWidget* dialog) {
  dialog->findChild<QPushButton*>(QStringLiteral("save_button"))->click();
}

// Activation arrives through the event loop, so it has to be waited for; the result is false if
// the wait times out.
bool is_active_soon(QWidget* window) {
  return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
}

// Destroys what closing left for later.
void destroy_closed() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A file where the preference folder was: nothing can be written into it.
void block_the_preference_folder(const QTemporaryDir& home) {
  // Opening a file creates no parent folders, so "Library/Application Support" must exist by now.
  // A failed ASSERT here ends only this helper, not the calling test.
  const QString folder = home.filePath("Library/Application Support/Tavrin");
  ASSERT_TRUE(QDir(folder).removeRecursively());
  QFile blocker(folder);
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
}

// The dialog on its own, over a window of the test's making, with a store under a home folder of
// its own.
class PreferencesDialogTest : public ::testing::Test {
 protected:
  PreferencesDialogTest() {
    // HOME has to point to the temporary folder before the store is constructed; store_ is
    // optional just to put that off until here.
    qputenv("HOME", QFile::encodeName(home_.path()));
    store_.emplace();
  }

  // The dialog belongs to main_window_, and dialog_ only watches it: the pointer turns null once
  // the dialog is deleted. Opening a second dialog makes dialog_ watch that one instead.
  PreferencesDialog* open(const ExportOptions& stored, bool numbered = true, bool pdf = true) {
    dialog_ = new PreferencesDialog(&main_window_, stored, numbered, pdf, *store_);
    dialog_->show();
    return dialog_;
  }

  // The order matters on destruction, which runs backwards: main_window_ deletes a dialog still
  // open while the store it was given and the home folder exist.
  QTemporaryDir home_;
  std::optional<PreferencesManager> store_;
  QWidget main_window_;
  QPointer<PreferencesDialog> dialog_;
};

TEST_F(PreferencesDialogTest, OpensCentredFixedModalWithItsBoxes) {
  main_window_.show();
  PreferencesDialog* dialog = open({});
  EXPECT_EQ(dialog->objectName(), "preferences_dialog");
  EXPECT_EQ(dialog->parentWidget(), &main_window_);
  EXPECT_EQ(dialog->windowTitle(), "Preferences");
  // As high as its content needs, 220 pixels at least.
  EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
  EXPECT_EQ(dialog->width(), 520);
  EXPECT_GE(dialog->height(), 220);
  EXPECT_EQ(dialog->pos(), centred_origin(dialog->screen()->size(), dialog->size()));
  EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);

  const auto* frame = dialog->findChild<QGroupBox*>();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->title(), "Export Files");
  QStringList framed;
  // Only the boxes inside the frame are listed here, while boxes_of searches the whole dialog. The
  // two lists differ by the PDF box, which thus has to lie outside the frame.
  for (const QCheckBox* box : frame->findChildren<QCheckBox*>()) {
    framed << box->text();
  }
  EXPECT_EQ(framed, option_labels);
  QStringList labels;
  for (const QCheckBox* box : boxes_of(dialog)) {
    labels << box->text();
  }
  EXPECT_EQ(labels, option_labels +
                        QStringList{"For a PDF script, also export each scene's pages as a PDF"});
  EXPECT_EQ(dialog->findChild<QPushButton*>("save_button")->text(), "Save and Close");
  EXPECT_EQ(dialog->findChild<QPushButton*>("cancel_button")->text(), "Cancel");
  const auto* note = dialog->findChild<QLabel*>("preferences_note");
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->text(),
            "The four export options take effect the next time Tavrin starts; the PDF option at "
            "once.");
  // Each box, the note and the buttons lie whole inside the dialog.
  const std::vector<QCheckBox*> boxes = boxes_of(dialog);
  std::vector<const QWidget*> parts(boxes.begin(), boxes.end());
  parts.insert(parts.end(), {note, dialog->findChild<QPushButton*>("save_button"),
                             dialog->findChild<QPushButton*>("cancel_button")});
  for (const QWidget* part : parts) {
    const QRect place(part->mapTo(dialog, QPoint()), part->size());
    EXPECT_TRUE(dialog->rect().contains(place)) << part->objectName().toStdString();
    // For a widget whose height depends on its width, such as a label with wrapped text, the size
    // hint does not tell the height needed at the width it really got. Too small a height would
    // cut off its last lines.
    const int needed =
        part->hasHeightForWidth() ? part->heightForWidth(place.width()) : part->sizeHint().height();
    EXPECT_GE(place.height(), needed) << part->objectName().toStdString();
  }
}

TEST_F(PreferencesDialogTest, ShowsTheStoredValuesAndKeepsTheChoices) {
  const std::vector<bool> cases[] = {
      {true, true, true, true, false},
      {false, true, false, true, true},
      {true, false, true, false, false},
  };
  for (const std::vector<bool>& stored : cases) {
    PreferencesDialog* dialog = open(options_of(stored));
    EXPECT_EQ(states(dialog, &QCheckBox::isChecked), stored);
    // One box inside the frame and the one outside it are flipped: {true, true, true, true, false}
    // must come back from options() as {true, false, true, true, true}.
    boxes_of(dialog)[1]->click();
    boxes_of(dialog)[4]->click();
    std::vector<bool> chosen = stored;
    chosen[1] = !chosen[1];
    chosen[4] = !chosen[4];
    EXPECT_EQ(values_of(dialog->options()), chosen);
    delete dialog;
  }
}

// Options that do not change the export of the loaded script are disabled, with their values.
TEST_F(PreferencesDialogTest, BoxesApplyToTheLoadedScript) {
  const struct {
    bool numbered;
    bool pdf;
    std::vector<bool> enabled;
  } cases[] = {
      {true, true, {true, true, true, true, true}},
      {false, true, {false, false, false, true, true}},
      {true, false, {true, true, true, true, false}},
      {false, false, {false, false, false, true, false}},
  };
  const std::vector<bool> stored{true, false, true, false, true};
  PreferencesDialog* dialog = open(options_of(stored));
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "numbered " << c.numbered << ", pdf " << c.pdf);
    // The same dialog goes through all four cases in turn, so boxes must be enabled again as well
    // as disabled. Without scene numbers the first three go grey, without a PDF the last;
    // group_folders stays enabled throughout.
    dialog->follow_script(c.numbered, c.pdf);
    EXPECT_EQ(states(dialog, &QCheckBox::isEnabled), c.enabled);
    EXPECT_EQ(states(dialog, &QCheckBox::isChecked), stored);

    // A dialog constructed for this kind of script must agree with one that was told of it later.
    PreferencesDialog* opened = open(options_of(stored), c.numbered, c.pdf);
    EXPECT_EQ(states(opened, &QCheckBox::isEnabled), c.enabled);
    delete opened;
    // open() made dialog_ watch the second dialog, now deleted, so it is pointed back at the
    // first.
    dialog_ = dialog;
  }
}

TEST_F(PreferencesDialogTest, SavingStoresTheValuesTellsAndCloses) {
  const std::vector<bool> stored{true, true, true, true, false};
  PreferencesDialog* dialog = open(options_of(stored), false, false);
  QSignalSpy saved(dialog, &PreferencesDialog::saved);
  // With neither numbers nor a PDF, boxes 0 and 4 are disabled and 3 is enabled. setChecked
  // changes them all, whereas click() does nothing on a disabled box.
  for (const std::size_t i : {0, 3, 4}) {  // disabled boxes are saved like the others
    boxes_of(dialog)[i]->setChecked(!stored[i]);
  }
  click_save(dialog);
  const std::vector<bool> expected{false, true, true, false, true};
  ASSERT_EQ(saved.count(), 1);
  EXPECT_EQ(values_of(saved.front().front().value<ExportOptions>()), expected);
  EXPECT_EQ(values_of(store_->load_options()), expected);
  // Saving only schedules the deletion; dialog_ would still be set without this call.
  destroy_closed();
  EXPECT_EQ(dialog_, nullptr);
}

TEST_F(PreferencesDialogTest, EscapeAndTheCloseControlDiscardTheChanges) {
  main_window_.show();
  const ExportOptions before = store_->load_options();
  for (const bool by_escape : {true, false}) {
    SCOPED_TRACE(by_escape ? "Escape" : "close control");
    PreferencesDialog* dialog = open(before);
    QSignalSpy saved(dialog, &PreferencesDialog::saved);
    // An unsaved change, so that a dialog that stored its boxes on closing would be noticed in the
    // file.
    boxes_of(dialog)[1]->click();
    ASSERT_TRUE(is_active_soon(dialog));
    if (by_escape) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    } else {
      dialog->close();
    }
    destroy_closed();
    EXPECT_EQ(dialog_, nullptr);
    EXPECT_EQ(saved.count(), 0);
    EXPECT_EQ(values_of(store_->load_options()), values_of(before));
  }
}

// Return and Enter press the focused button, and elsewhere the default one, "Save and Close".
TEST_F(PreferencesDialogTest, ReturnAndEnterPressTheFocusedOrTheDefaultButton) {
  main_window_.show();
  const struct {
    const char* focused;  // the object name of the widget with the focus
    bool closes;
    bool saves;
  } cases[] = {
      {"bundle_multipart_check", true, true},
      {"cancel_button", true, false},
      {"save_button", true, true},
  };
  for (const auto& c : cases) {
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
      SCOPED_TRACE(std::string(c.focused) + (key == Qt::Key_Return ? " Return" : " Enter"));
      // Each round must start from the defaults, or the value saved by the round before would pass
      // for this one's.
      QFile::remove(home_.filePath("Library/Application Support/Tavrin/preferences.json"));
      PreferencesDialog* dialog = open({});
      QSignalSpy saved(dialog, &PreferencesDialog::saved);
      boxes_of(dialog)[1]->click();
      ASSERT_TRUE(is_active_soon(dialog));
      auto* focused = dialog->findChild<QWidget*>(c.focused);
      focused->setFocus();
      ASSERT_TRUE(QTest::qWaitFor([focused] { return focused->hasFocus(); }));
      QTest::keyClick(focused, key);
      destroy_closed();
      EXPECT_EQ(dialog_ == nullptr, c.closes);
      EXPECT_EQ(saved.count(), c.saves ? 1 : 0);
      // Box 1 is ticked by default and was clicked once, so a save stores false, and after Cancel
      // the store still gives true.
      EXPECT_EQ(values_of(store_->load_options())[1], !c.saves);
      // Null when the dialog closed as expected. Otherwise this keeps a leftover dialog out of the
      // next round.
      delete dialog_;
    }
  }
}

TEST_F(PreferencesDialogTest, AFailedSaveKeepsTheDialogOpenUnderItsErrorBox) {
  main_window_.show();
  PreferencesDialog* dialog = open({});
  QSignalSpy saved(dialog, &PreferencesDialog::saved);
  boxes_of(dialog)[2]->click();
  block_the_preference_folder(home_);

  struct {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QWidget* parent = nullptr;
  } shown;
  // Queued before the click, because the click does not return until the modal error box is
  // closed. The timer fires inside the box's own event loop, notes what it shows and accepts it;
  // without that the test would hang.
  QTimer::singleShot(0, [&shown] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    shown = {box->windowTitle(), box->text(), box->icon(), box->parentWidget()};
    box->accept();
  });
  click_save(dialog);
  EXPECT_EQ(shown.title, "Error");
  EXPECT_EQ(shown.text, "Failed to save preferences");
  EXPECT_EQ(shown.icon, QMessageBox::Critical);
  EXPECT_EQ(shown.parent, dialog);
  EXPECT_EQ(saved.count(), 0);
  destroy_closed();
  // Still there after the deferred deletions were delivered, so the failed save did not even
  // schedule its closing.
  ASSERT_EQ(dialog_, dialog);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(states(dialog, &QCheckBox::isChecked),
            (std::vector<bool>{true, true, false, true, false}));

  // The error box had taken the activation, so the dialog has to get it back before it can receive
  // Escape.
  dialog->activateWindow();
  ASSERT_TRUE(is_active_soon(dialog));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  destroy_closed();
  EXPECT_EQ(dialog_, nullptr);
}

// The dialog as the main window opens it: from the preferences file, never from the current
// options, which its saving leaves alone.
class PreferencesInTheWindow : public AppTest {
 protected:
  QString preferences_path() const {
    return home_.filePath("Library/Application Support/Tavrin/preferences.json");
  }

  // A missing file gives "(none)", which no test expects as content, so it cannot be mistaken for
  // an empty file.
  QByteArray preferences_file() const {
    QFile file(preferences_path());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
  }

  QDialog* open_dialog() {
    root_->show_preferences();
    QDialog* dialog = root_->findChild<QDialog*>("preferences_dialog");
    EXPECT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog != nullptr && dialog->isVisible());
    return dialog;
  }

  std::vector<bool> dialog_ticks() const {
    return states(preferences_dialog(), &QCheckBox::isChecked);
  }
  std::vector<bool> dialog_enabled() const {
    return states(preferences_dialog(), &QCheckBox::isEnabled);
  }
};

// Keys missing from the file show their defaults, and values of other types count as true or
// false: 0 is false, 1 and "no" are true.
TEST_F(PreferencesInTheWindow, ShowsTheFileValuesRatherThanTheCurrentOptions) {
  const struct {
    const char* file;  // nullptr: the file deleted while the program runs
    std::vector<bool> ticks;
  } cases[] = {
      {R"({"bundle_lettered": true})", {true, true, true, true, false}},
      {R"({"group_folders": false, "bundle_multipart": 0})", {true, false, true, false, false}},
      {R"({"ignore_omitted": "no", "colour": "blue", "pdf_files": 1})",
       {true, true, true, true, true}},
      {nullptr, {true, true, true, true, false}},
  };
  start_app();
  // Unticks an option that is ticked in every case below, so the dialog cannot pass by showing the
  // window's current options.
  click_check_box("Bundle lettered scenes");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file ? c.file : "no file");
    QFile::remove(preferences_path());
    if (c.file != nullptr) {
      write_preferences(c.file);
    }
    open_dialog();
    EXPECT_EQ(dialog_ticks(), c.ticks);
    // Opening the dialog leaves an existing file as it is, byte for byte, and writes the default
    // one where there was none.
    EXPECT_EQ(preferences_file(), c.file ? QByteArray(c.file) : default_file);
    EXPECT_FALSE(check_box("Bundle lettered scenes")->isChecked());
    close_preferences();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

TEST_F(PreferencesInTheWindow, SavingWritesTheFileForTheNextStartOnly) {
  start_app();
  QDialog* dialog = open_dialog();
  boxes_of(dialog)[3]->click();  // "Group into folders of 10 scenes"
  click_save(dialog);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(preferences_dialog(), nullptr);
  EXPECT_TRUE(dialogs_->shown.empty());
  // Only the last option is followed by a line break and the brace, so the replacement changes
  // group_folders alone.
  EXPECT_EQ(preferences_file(), QByteArray(default_file).replace("true\n}", "false\n}"));
  EXPECT_TRUE(check_box("Group into folders of 10 scenes")->isChecked());

  // A second start reads the saved file, and only now does the window's own box change.
  start_app();
  EXPECT_FALSE(check_box("Group into folders of 10 scenes")->isChecked());
}

// The options become true or false; keys that are no option stay as they were.
TEST_F(PreferencesInTheWindow, SavingUnchangedWritesTrueOrFalseValuesAndKeepsOtherKeys) {
  const struct {
    const char* file;  // nullptr: no file before the start
    QByteArray saved;
  } cases[] = {
      {nullptr, default_file},
      {"damaged", default_file},
      {R"({"ignore_omitted": "no", "colour": "blue", "group_folders": []})",
       QByteArray(default_file).replace("true\n}", "false,\n  \"colour\": \"blue\"\n}")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file ? c.file : "no file");
    QFile::remove(preferences_path());
    if (c.file != nullptr) {
      write_preferences(c.file);
    }
    start_app();
    click_save(open_dialog());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(preferences_dialog(), nullptr);
    EXPECT_EQ(preferences_file(), c.saved);
  }
  EXPECT_EQ(default_file.size(), 108);
}

TEST_F(PreferencesInTheWindow, ASecondRequestRaisesTheOpenDialog) {
  start_app();
  root_->show();
  QDialog* dialog = open_dialog();
  // An unsaved change marks this dialog: a new one, or one filled again from the file, would show
  // the first box ticked.
  boxes_of(dialog)[0]->click();
  root_->activateWindow();
  ASSERT_TRUE(becomes_active(root_.get()));
  root_->show_preferences();
  EXPECT_EQ(preferences_dialog(), dialog);
  EXPECT_EQ(root_->findChildren<QDialog*>().size(), 1);
  EXPECT_EQ(dialog_ticks(), (std::vector<bool>{false, true, true, true, false}));
  EXPECT_TRUE(becomes_active(dialog));
}

TEST_F(PreferencesInTheWindow, BoxesFollowTheLoadedScriptWhileOpen) {
  start_app();
  const QString unnumbered = write_file("notes.txt", "INT -- KITCHEN -- DAY\nSteam.\n");
  const QString numbered = write_file("pilot.txt", "1 INT. KITCHEN - DAY 1\nSteam.\n");
  QDialog* dialog = open_dialog();
  // Until a script is loaded nothing is ruled out, the PDF box included.
  EXPECT_EQ(dialog_enabled(), std::vector<bool>(5, true));  // no script yet
  boxes_of(dialog)[1]->click();
  open_script(unnumbered);
  // The script is a text file without scene numbers, so the PDF box goes grey along with the first
  // three. The change made to box 1 must survive this.
  EXPECT_EQ(dialog_enabled(), (std::vector<bool>{false, false, false, true, false}));
  EXPECT_EQ(dialog_ticks(), (std::vector<bool>{true, false, true, true, false}));
  open_script(numbered);
  EXPECT_EQ(dialog_enabled(), (std::vector<bool>{true, true, true, true, false}));

  open_script(unnumbered);
  click_save(dialog);  // disabled boxes are saved like the others
  EXPECT_EQ(preferences_file(),
            QByteArray(default_file).replace("multipart\": true", "multipart\": false"));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(preferences_dialog(), nullptr);
  open_script(numbered);  // a closed dialog is skipped

  open_script(unnumbered);
  // This dialog gets its state on opening rather than from a later script change, and its ticks
  // from the file just saved, where bundle_multipart is false.
  open_dialog();  // opened under auto-numbering
  EXPECT_EQ(dialog_enabled(), (std::vector<bool>{false, false, false, true, false}));
  EXPECT_EQ(dialog_ticks(), (std::vector<bool>{true, false, true, true, false}));
}

}  // namespace
}  // namespace tavrin::testing
