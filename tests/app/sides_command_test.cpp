// "Export Sides..." in the scene list's context menu, and the preference that has an export of a
// PDF script write the PDF of each file's pages beside it.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <optional>
#include <set>

#include "app/sides_dialog.h"
#include "tests/app/app_fixture.h"
#include "tests/support/printed_pdf.h"
#include "tests/support/screenplay.h"
#include "tests/support/tagged_screenplay.h"

namespace tavrin::testing {
namespace {

// Six entries make six scenes, the six PDF files that the preference test counts. The page counts
// expected below rest on these lengths too: 3 pages for scenes 3 and 5, and 5 pages for scenes 5
// and 2.
const std::string pdf_script =
    samples::screenplay_as_pdf(samples::tagged_screenplay({12, 130, 8, 8, 40, 10}));

class SidesCommand : public AppTest {
 protected:
  void SetUp() override { start_app(); }

  QString choose_pdf() {
    // The size is passed because a PDF may hold zero bytes, and without it QByteArray would stop
    // at the first one.
    const QString path =
        write_file("pilot.pdf", QByteArray(pdf_script.data(), static_cast<int>(pdf_script.size())));
    choose_script(path);
    return path;
  }

  // Selects the rows and answers the context menu with the entry, if it is enabled.
  bool export_sides_of(const QStringList& keys, const QString& entry_text = "Export Sides...") {
    // `keys` must hold at least one row, as its front and back are both read. False means that the
    // entry is disabled or absent, and an absent one also fails the test.
    show_main_window();
    for (const QString& key : keys) {
      // A plain click on the first key starts a new selection and Control adds the others, so the
      // order of `keys` is the order of selection.
      click_row(key, key == keys.front() ? Qt::NoModifier : Qt::ControlModifier);
    }
    QMenu* menu = open_scene_list_menu(keys.back());
    QAction* entry = nullptr;
    for (QAction* action : menu->actions()) {
      if (action->text() == entry_text) {
        entry = action;
      }
    }
    // An ASSERT cannot be used in a function that returns a value, so the null entry is handled by
    // hand after the failure is recorded.
    EXPECT_NE(entry, nullptr) << entry_text.toStdString();
    if (entry == nullptr) {
      menu->close();
      return false;
    }
    // Read before the entry is chosen, so that the result tells its state when the menu opened and
    // not after the export has run.
    const bool enabled = entry->isEnabled();
    if (enabled) {
      choose_menu_entry(menu, entry);
      settle();
    } else {
      menu->close();
    }
    return enabled;
  }
};

TEST_F(SidesCommand, OffersSidesForTheSelectedRowsOfAPdfScriptOnly) {
  // The text has a numbered heading, so row 1 exists to be clicked and only the kind of script can
  // disable the entry.
  choose_script(write_file("pilot.txt", "1 INT. KITCHEN - DAY 1\nSteam.\n"));
  EXPECT_FALSE(export_sides_of({"1"}));
  choose_pdf();
  EXPECT_TRUE(export_sides_of({"2"}));  // the save dialog is cancelled
  EXPECT_TRUE(dialogs_->shown.empty());
  // The folder holds just the two scripts, so the cancelled export left no file behind.
  EXPECT_EQ(QDir(home_.path()).entryList(QDir::Files), QStringList({"pilot.pdf", "pilot.txt"}));
}

// Three pages, one to a sheet or two to a landscape sheet.
TEST_F(SidesCommand, SavesTheSidesWhereTheSaveDialogSays) {
  choose_pdf();
  // Both cases select the same 3 pages. Two to a sheet they need 2 sheets, the second one half
  // filled.
  const struct {
    const char* entry;
    std::size_t sheets;
    bool landscape;
  } cases[] = {
      {"Export Sides...", 3, false},
      {"Export Two-up Sides...", 2, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    // Messages of the round before would otherwise still be there when only_message() looks for a
    // single one.
    dialogs_->shown.clear();
    const QString target = home_.filePath("day 12.pdf");
    dialogs_->file_answers.push_back(target);
    ASSERT_TRUE(export_sides_of({"3", "5"}, c.entry));
    // The suggested name gives the first and last scene, 3-5, although scene 4 is not selected;
    // the message lists the scenes one by one.
    EXPECT_EQ(dialogs_->save_dialog_suggestion, home_.filePath("pilot sides 3-5.pdf"));
    const ShownMessage& message = only_message();
    EXPECT_EQ(message.title, "Success");
    EXPECT_EQ(message.text, "Sides saved to:\n" + target + "\n\n3 pages, scenes 3, 5");
    // The status is back to "Ready" while the message is still open, so the busy state must end
    // before the message is shown.
    EXPECT_EQ(message.status_while_open, "Ready");
    EXPECT_EQ(status_text(), "Ready");
    QFile sides(target);
    ASSERT_TRUE(sides.open(QIODevice::ReadOnly));
    const std::vector<test::PageSize> sheets = test::page_sizes(sides.readAll().toStdString());
    ASSERT_EQ(sheets.size(), c.sheets);
    EXPECT_EQ(sheets.front().width > sheets.front().height, c.landscape);
  }
}

// The pages are read and the sides written on a worker: the window stays responsive, and busy.
TEST_F(SidesCommand, RunsOffTheWindowsThreadWhileTheWindowIsBusy) {
  choose_pdf();
  show_main_window();
  click_row("3");
  dialogs_->file_answers.push_back(home_.filePath("day 12.pdf"));
  // Called directly because export_sides_of() settles before it returns, and the busy state
  // checked next would be over by then.
  root_->export_sides();
  EXPECT_TRUE(root_->busy());
  EXPECT_EQ(status_text(), "Processing...");
  settle();
  EXPECT_EQ(only_message().title, "Success");
  EXPECT_TRUE(QFile::exists(home_.filePath("day 12.pdf")));
}

TEST_F(SidesCommand, AScriptThatIsNoLongerAPdfFailsWritingNothing) {
  const QString path = choose_pdf();
  // The file is replaced after the app has read it, so the rows and the enabled entry still come
  // from the PDF and the change is met only on export.
  write_file("pilot.pdf", "1 INT. KITCHEN - DAY 1\nSteam.\n");
  ASSERT_TRUE(export_sides_of({"2"}));
  const ShownMessage& message = only_message();
  EXPECT_EQ(message.title, "Error");
  EXPECT_EQ(message.text, "An error occurred:\n\"" + path +
                              "\" is not a PDF: sides are copied from the pages of a PDF script");
  // The script is the one file left, so the failure came without even a partial PDF.
  EXPECT_EQ(QDir(home_.path()).entryList(QDir::Files), QStringList({"pilot.pdf"}));
}

// The save dialog's own "replace?" question does not stop the user from choosing the script.
TEST_F(SidesCommand, RefusesToSaveTheSidesOverTheScript) {
  const QString path = choose_pdf();
  dialogs_->file_answers.push_back(path);
  ASSERT_TRUE(export_sides_of({"2"}));
  const ShownMessage& message = only_message();
  EXPECT_EQ(message.title, "Error");
  EXPECT_EQ(message.text, "An error occurred:\n\"" + path + "\" would replace the script \"" +
                              path + "\": Tavrin never writes over the script it reads");
  QFile script(path);
  ASSERT_TRUE(script.open(QIODevice::ReadOnly));
  // The whole content is compared, as a script that was cut short or rewritten would still exist
  // under its name.
  EXPECT_EQ(script.readAll().toStdString(), pdf_script);
  // Hidden files are listed too, so that a temporary file left under a dotted name would fail the
  // test.
  EXPECT_EQ(QDir(home_.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"pilot.pdf"}));
}

// "Export Sides..." beside the export buttons asks for the settings, starting from the last
// ones accepted, and the sides follow them: the order selected, the header, the stamp, and the
// lines of the character chosen among those who speak in the selected scenes.
TEST_F(SidesCommand, TheButtonAsksForTheSettingsAndRemembersThem) {
  choose_pdf();
  show_main_window();
  auto* button = root_->findChild<QPushButton*>("export_sides_button");
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->isEnabled());
  // Scene 5 is clicked before scene 2 so that the order of selection differs from the script's;
  // the message must then say "scenes 5, 2".
  click_row("5");
  click_row("2", Qt::ControlModifier);
  EXPECT_TRUE(button->isEnabled());
  // The second value asks for the order of selection, the one that order_check sets in the dialog.
  // The header, the stamp and the character follow it.
  const SidesSettings chosen{false, true, "DAY 3", "CONFIDENTIAL", "MARA5"};
  dialogs_->sides_answers.push_back(chosen);
  const QString target = home_.filePath("day 3.pdf");
  dialogs_->file_answers.push_back(target);
  button->click();
  settle();
  EXPECT_EQ(dialogs_->sides_dialog_settings.back(), SidesSettings{});
  // Just the speakers of the two selected scenes are offered, with MARA2 first although scene 5
  // was selected first.
  EXPECT_EQ(dialogs_->sides_dialog_characters, QStringList({"MARA2", "MARA5"}));
  EXPECT_EQ(only_message().text, "Sides saved to:\n" + target + "\n\n5 pages, scenes 5, 2");
  QFile sides(target);
  ASSERT_TRUE(sides.open(QIODevice::ReadOnly));
  const std::string pdf = sides.readAll().toStdString();
  const std::vector<std::string> pages = test::page_texts(pdf);
  ASSERT_EQ(pages.size(), 5U);
  for (const std::string& page : pages) {
    EXPECT_NE(page.find("DAY 3"), std::string::npos);
    EXPECT_NE(page.find("CONFIDENTIAL"), std::string::npos);
  }
  std::set<std::string> highlighted;
  // The scene is read from the tag within each highlighted word. Collecting the tags in a set
  // shows both that something was highlighted and that nothing of scene 2 was.
  for (const std::vector<test::SeenWord>& page : test::seen_pages(pdf)) {
    for (const test::SeenWord& word : page) {
      if (word.highlighted && !samples::tagged_scene(word.text).empty()) {  // not (CONT'D)
        highlighted.insert(samples::tagged_scene(word.text));
      }
    }
  }
  EXPECT_EQ(highlighted, std::set<std::string>{"5"});

  // The next sides start from these settings; cancelling the dialog saves nothing.
  dialogs_->shown.clear();
  dialogs_->sides_answers.push_back(std::nullopt);
  // This answer is there to stay unused: a count of 1 at the end proves that cancelling the
  // settings never reached the save dialog.
  dialogs_->file_answers.push_back(home_.filePath("never.pdf"));
  button->click();
  settle();
  EXPECT_EQ(dialogs_->sides_dialog_settings.back(), chosen);
  EXPECT_TRUE(dialogs_->shown.empty());
  EXPECT_EQ(status_text(), "Ready");
  EXPECT_EQ(dialogs_->file_answers.size(), 1U);
  EXPECT_EQ(root_->findChild<QPushButton*>("export_sides_button")->isEnabled(), true);
}

TEST(SidesDialogTest, ShowsTheSettingsGivenAndGivesBackWhatIsEntered) {
  const SidesSettings given{true, false, "DAY 12", "", "ANNA"};
  // ANN is the start of ANNA, so the choice given must be matched by the whole name for the
  // settings to come back unchanged.
  SidesDialog dialog(nullptr, given, {"ANN", "ANNA", "DENNIS"});
  EXPECT_EQ(dialog.settings(), given);
  dialog.findChild<QCheckBox*>("order_check")->setChecked(true);
  dialog.findChild<QLineEdit*>("stamp_field")->setText("  CONFIDENTIAL - Jane Doe ");
  auto* character = dialog.findChild<QComboBox*>("character_choice");
  // Three characters and "None" make 4 entries; index 0 gives back an empty character, and the
  // stamp loses its outer spaces.
  EXPECT_EQ(character->count(), 4);  // "None" first
  character->setCurrentIndex(0);
  EXPECT_EQ(dialog.settings(),
            (SidesSettings{true, true, "DAY 12", "CONFIDENTIAL - Jane Doe", ""}));
}

TEST_F(SidesCommand, PreferenceWritesEachFilesPagesBesideIt) {
  choose_pdf();
  root_->show_preferences();
  auto* dialog = root_->findChild<QDialog*>("preferences_dialog");
  ASSERT_NE(dialog, nullptr);
  auto* box = dialog->findChild<QCheckBox*>("pdf_files_check");
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isEnabled());
  EXPECT_FALSE(box->isChecked());  // off until chosen
  box->click();
  dialog->findChild<QPushButton*>("save_button")->click();
  QDir folder(home_.filePath("pilot (Tavrin)"));
  // The first round exports with the preference just saved, the second after a new start, which
  // shows that it was stored.
  for (const char* run : {"saved", "next start"}) {
    SCOPED_TRACE(run);
    if (std::string_view(run) == "next start") {
      // The files of the first round must go, or they would be counted as the second round's.
      folder.removeRecursively();
      start_app();
      choose_pdf();
    }
    // The click toggles the box, so grouping has to be on again at the next start. Ungrouped files
    // lie directly in the folder, and entryList does not look into subfolders.
    click_check_box("Group into folders of 10 scenes");  // off
    click("Export Files");
    EXPECT_EQ(folder.entryList(QDir::Files).filter(".pdf").size(), 6);
  }
}

}  // namespace
}  // namespace tavrin::testing
