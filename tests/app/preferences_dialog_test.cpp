#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "app/widget_layout.h"
#include "tests/app/app_fixture.h"

namespace tavrin::testing {
namespace {

const QByteArray default_file =
    "{\n  \"ignore_omitted\": true,\n  \"bundle_multipart\": true,\n"
    "  \"bundle_lettered\": true,\n  \"group_folders\": true\n}";

class PreferencesDialog : public AppTest {
 protected:
  QString preferences_path() const {
    return home_.filePath("Library/Application Support/Tavrin/preferences.json");
  }

  QByteArray preferences_file() const {
    QFile file(preferences_path());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
  }

  QDialog* open_dialog() {
    app_->show_preferences();
    QDialog* dialog = app_->prefs_window;
    EXPECT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    return dialog;
  }

  QCheckBox* dialog_box(const QString& label) const {
    for (auto* box : app_->prefs_window->findChildren<QCheckBox*>()) {
      if (box->text() == label) {
        return box;
      }
    }
    ADD_FAILURE() << "no check box " << label.toStdString() << " in the dialog";
    return nullptr;
  }

  std::vector<bool> dialog_ticks() const {
    return option_states(dialog_finder(), &QCheckBox::isChecked);
  }
  std::vector<bool> dialog_enabled() const {
    return option_states(dialog_finder(), &QCheckBox::isEnabled);
  }
  std::function<QCheckBox*(const QString&)> dialog_finder() const {
    return [this](const QString& label) { return dialog_box(label); };
  }

  void save() { button_in_dialog()->click(); }

  QPushButton* button_in_dialog() const { return app_->prefs_window->findChild<QPushButton*>(); }

  // Destroys what closing left for later and tells whether any dialog is left.
  bool any_dialog_left() const {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return app_->prefs_window != nullptr || !root_->findChildren<QDialog*>().isEmpty();
  }
};

TEST_F(PreferencesDialog, OpensCentredFixedModalAndFocused) {
  start_app();
  root_->show();
  QDialog* dialog = open_dialog();
  EXPECT_EQ(dialog->parentWidget(), root_.get());
  EXPECT_EQ(dialog->windowTitle(), "Preferences");
  EXPECT_EQ(dialog->minimumSize(), QSize(520, 220));
  EXPECT_EQ(dialog->maximumSize(), QSize(520, 220));
  EXPECT_EQ(dialog->pos(), centred_origin(dialog->screen()->size(), {520, 220}));
  EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
  EXPECT_EQ(dialog->palette().color(QPalette::Window), QColor("#f0f0f0"));
  EXPECT_TRUE(becomes_active(dialog));
  EXPECT_EQ(QApplication::activeModalWidget(), dialog);

  const auto* frame = dialog->findChild<QGroupBox*>();
  EXPECT_EQ(frame->title(), "Export Files");
  QStringList labels;
  for (const auto* box : frame->findChildren<QCheckBox*>()) {
    labels << box->text();
  }
  EXPECT_EQ(labels, option_labels);
  EXPECT_EQ(button_in_dialog()->text(), "Save and Close");
  EXPECT_EQ(app_->prefs_ignore_omitted_check, dialog_box(option_labels[0]));
  EXPECT_EQ(app_->prefs_bundle_multipart_check, dialog_box(option_labels[1]));
  EXPECT_EQ(app_->prefs_bundle_lettered_check, dialog_box(option_labels[2]));
}

TEST_F(PreferencesDialog, ShowsTheFileValuesRatherThanTheCurrentOptions) {
  const struct {
    const char* file;  // nullptr: the file deleted while the program runs
    std::vector<bool> ticks;
  } cases[] = {
      {R"({"bundle_lettered": true})", {true, true, true, true}},
      {R"({"group_folders": false, "bundle_multipart": 0})", {true, false, true, false}},
      {R"({"ignore_omitted": "no", "colour": "blue"})", {true, true, true, true}},
      {nullptr, {true, true, true, true}},
  };
  start_app();
  click_check_box("Bundle lettered scenes");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file ? c.file : "no file");
    QFile::remove(preferences_path());
    if (c.file != nullptr) {
      write_preferences(c.file);
    }
    open_dialog();
    EXPECT_EQ(dialog_ticks(), c.ticks);
    const std::vector<int> copies{app_->temp_ignore_omitted, app_->temp_bundle_multipart,
                                  app_->temp_bundle_lettered, app_->temp_group_folders};
    EXPECT_EQ(copies, std::vector<int>(c.ticks.begin(), c.ticks.end()));
    EXPECT_EQ(preferences_file(), c.file ? QByteArray(c.file) : default_file);
    EXPECT_FALSE(check_box("Bundle lettered scenes")->isChecked());
    app_->close_preferences();
  }
}

TEST_F(PreferencesDialog, SavingWritesTheFileForTheNextStartOnly) {
  start_app();
  open_dialog();
  dialog_box("Group into folders of 10 scenes")->click();
  save();
  EXPECT_FALSE(any_dialog_left());
  EXPECT_TRUE(dialogs_->shown.empty());
  EXPECT_EQ(preferences_file(), QByteArray(default_file).replace("true\n}", "false\n}"));
  EXPECT_TRUE(check_box("Group into folders of 10 scenes")->isChecked());
  EXPECT_EQ(app_->group_folders, 1);

  start_app();
  EXPECT_FALSE(check_box("Group into folders of 10 scenes")->isChecked());
}

// The options become true or false; keys that are no option stay as they were.
TEST_F(PreferencesDialog, SavingUnchangedWritesTrueOrFalseValuesAndKeepsOtherKeys) {
  const struct {
    const char* file;  // nullptr: no file before the start
    QByteArray saved;
  } cases[] = {
      {nullptr, default_file},
      {R"({"ignore_omitted": "no", "colour": "blue", "group_folders": []})",
       QByteArray(default_file).replace("true\n}", "false,\n  \"colour\": \"blue\"\n}")},
      {"damaged", default_file},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file ? c.file : "no file");
    QFile::remove(preferences_path());
    if (c.file != nullptr) {
      write_preferences(c.file);
    }
    start_app();
    open_dialog();
    save();
    EXPECT_FALSE(any_dialog_left());
    EXPECT_EQ(preferences_file(), c.saved);
  }
  EXPECT_EQ(default_file.size(), 108);
}

TEST_F(PreferencesDialog, EscapeAndTheCloseControlDiscardTheChanges) {
  start_app();
  root_->show();
  for (const bool by_escape : {true, false}) {
    SCOPED_TRACE(by_escape ? "Escape" : "close control");
    QDialog* dialog = open_dialog();
    dialog_box("Bundle multi-part scenes")->click();
    ASSERT_TRUE(becomes_active(dialog));
    if (by_escape) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    } else {
      dialog->close();
    }
    EXPECT_FALSE(any_dialog_left());
    EXPECT_EQ(preferences_file(), default_file);
    open_dialog();
    EXPECT_EQ(dialog_ticks(), std::vector<bool>(4, true));
    app_->close_preferences();
  }
  app_->close_preferences();  // once gone, closing again does nothing
  EXPECT_FALSE(any_dialog_left());
}

// Escape is the dialog's one key: Return and Enter neither save nor close it.
TEST_F(PreferencesDialog, ReturnAndEnterDoNothing) {
  start_app();
  root_->show();
  QDialog* dialog = open_dialog();
  dialog_box("Bundle multi-part scenes")->click();
  ASSERT_TRUE(becomes_active(dialog));
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    QTest::keyClick(focused, key);
    ASSERT_EQ(app_->prefs_window, dialog) << "closed by " << key;
  }
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(preferences_file(), default_file);
  EXPECT_EQ(dialog_ticks(), (std::vector<bool>{true, false, true, true}));
}

TEST_F(PreferencesDialog, AFailedSaveKeepsTheDialogOpenUnderItsErrorBox) {
  start_app();
  root_->show();
  QDialog* dialog = open_dialog();
  dialog_box("Bundle lettered scenes")->click();
  // A file where the preference folder was: nothing can be written into it.
  const QString folder = home_.filePath("Library/Application Support/Tavrin");
  ASSERT_TRUE(QDir(folder).removeRecursively());
  write_file("Library/Application Support/Tavrin", "not a folder");
  save();

  const ShownMessage& message = only_message();
  EXPECT_EQ(message.kind, MessageKind::error);
  EXPECT_EQ(message.title, "Error");
  EXPECT_EQ(message.text, "Failed to save preferences");
  EXPECT_EQ(message.parent, dialog);
  EXPECT_EQ(app_->prefs_window, dialog);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog_ticks(), (std::vector<bool>{true, true, false, true}));

  ASSERT_TRUE(becomes_active(dialog));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_FALSE(any_dialog_left());
}

TEST_F(PreferencesDialog, ASecondRequestRaisesTheOpenDialog) {
  start_app();
  root_->show();
  QDialog* dialog = open_dialog();
  dialog_box("Ignore omitted scenes")->click();
  root_->activateWindow();
  ASSERT_TRUE(becomes_active(root_.get()));
  app_->show_preferences();
  EXPECT_EQ(app_->prefs_window, dialog);
  EXPECT_EQ(root_->findChildren<QDialog*>().size(), 1);
  EXPECT_EQ(dialog_ticks(), (std::vector<bool>{false, true, true, true}));
  EXPECT_TRUE(becomes_active(dialog));
}

TEST_F(PreferencesDialog, TheFirstThreeBoxesFollowTheNumberingModeWhileOpen) {
  start_app();
  const QString unnumbered = write_file("notes.txt", "INT -- KITCHEN -- DAY\nSteam.\n");
  const QString numbered = write_file("pilot.txt", "1 INT. KITCHEN - DAY 1\nSteam.\n");
  open_dialog();
  dialog_box("Bundle multi-part scenes")->click();
  app_->open_script(unnumbered);
  EXPECT_EQ(dialog_enabled(), (std::vector<bool>{false, false, false, true}));
  EXPECT_EQ(dialog_ticks(), (std::vector<bool>{true, false, true, true}));
  app_->open_script(numbered);
  EXPECT_EQ(dialog_enabled(), std::vector<bool>(4, true));

  app_->open_script(unnumbered);
  save();  // disabled boxes are saved like the others
  EXPECT_EQ(preferences_file(),
            QByteArray(default_file).replace("multipart\": true", "multipart\": false"));
  EXPECT_FALSE(any_dialog_left());
  app_->open_script(numbered);  // a closed dialog is skipped

  app_->open_script(unnumbered);
  open_dialog();  // opened under auto-numbering
  EXPECT_EQ(dialog_enabled(), (std::vector<bool>{false, false, false, true}));
  EXPECT_EQ(dialog_ticks(), (std::vector<bool>{true, false, true, true}));
}

}  // namespace
}  // namespace tavrin::testing
