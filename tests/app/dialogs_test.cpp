/*
 * Checks the program's real modal boxes and dialogs, which block their caller until answered. Each
 * blocking test therefore arms a zero-delay timer first; it fires inside the dialog's own event
 * loop, where the callback finds the active modal widget, copies what it shows and closes it. The
 * call then returns, and the copies are compared outside. The folder message is checked as plain
 * text, with no dialog opened.
 */
#include "app/dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

#include "app/engine_text.h"
#include "tavrin/script_formats.h"

namespace tavrin::testing {
namespace {

// A path or a failure in a box can be selected and copied, and shows as written.
TEST(MessageBoxes, ShowTheirTextSelectableOverTheirWindow) {
  QWidget window;
  const struct {
    MessageKind kind;
    QMessageBox::Icon icon;
  } kinds[] = {
      {MessageKind::error, QMessageBox::Critical},
      {MessageKind::warning, QMessageBox::Warning},
      {MessageKind::information, QMessageBox::Information},
  };
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.icon);
    // The path holds markup characters on purpose. A box that escaped them beforehand would hand
    // back &lt;b&gt; and fail the comparison below.
    const QString text = "Could not show:\n/scripts/<b>Draft</b> (Tavrin)";
    // These are filled in by the callback, because the box may be gone once show_message_box
    // returns. After that, shown is only compared with null and not followed. The icon starts as
    // NoIcon, which matches no case, so a callback that never ran cannot pass.
    QMessageBox* shown = nullptr;
    Qt::TextInteractionFlags flags;
    QString shown_text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QTimer::singleShot(0, [&] {
      shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(shown, nullptr);
      flags = shown->textInteractionFlags();
      shown_text = shown->text();
      icon = shown->icon();
      EXPECT_EQ(shown->parentWidget(), &window);
      EXPECT_EQ(shown->windowTitle(), "Error");
      // Ends the box's event loop; without it show_message_box would not return.
      shown->accept();
    });
    show_message_box(&window, k.kind, "Error", text);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(flags.testFlag(Qt::TextSelectableByMouse));
    EXPECT_EQ(shown_text, text);
    EXPECT_EQ(icon, k.icon);
  }
}

TEST(MessageBoxes, AFolderNotShownSaysWhyAndGivesItsPath) {
  QTemporaryDir scripts;
  const QString present = scripts.filePath("Pilot (Tavrin)");
  ASSERT_TRUE(QDir().mkpath(present));
  // Only the path is built and no folder is made, so the text has to give the other reason. Both
  // names have the same form, which leaves existence on disk as the difference between the cases.
  const QString gone = scripts.filePath("Notes (Tavrin)");
  const struct {
    QString folder;
    QString why;
  } cases[] = {
      {present, "no program that shows folders was found on this system"},
      {gone, "because it is no longer there: it may have been moved, renamed or deleted"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder.toStdString());
    const QString text = folder_not_shown_text(c.folder);
    EXPECT_TRUE(text.startsWith("The folder could not be shown")) << text.toStdString();
    EXPECT_TRUE(text.contains(c.why)) << text.toStdString();
    EXPECT_TRUE(text.endsWith("\n\n" + c.folder)) << text.toStdString();
  }
}

// The export's own folder is often still to be made: it is offered as it stands and taken with
// Return, and the user may type another or cancel.
TEST(FileDialogs, TheSuggestedFolderIsTakenAsItStands) {
  // Only the temporary folder itself exists. The two paths below it are never made, so suggesting
  // made_later exercises the notice about a missing folder, while suggesting scripts.path()
  // expects an empty notice.
  QTemporaryDir scripts;
  const QString made_later = scripts.filePath("Pilot (Tavrin)");
  const QString other = scripts.filePath("Day 12");
  const struct {
    const char* name;
    QString suggested;
    std::function<void(QLineEdit*)> answer;
    QString state;
    QString chosen;
  } cases[] = {
      {"Return on a folder to make", made_later,
       [](QLineEdit* field) { QTest::keyClick(field, Qt::Key_Return); },
       "The folder does not exist yet: the export makes it.", made_later},
      {"Return on an existing folder", scripts.path(),
       [](QLineEdit* field) { QTest::keyClick(field, Qt::Key_Return); }, "", scripts.path()},
      {"another typed", made_later,
       [other](QLineEdit* field) {
         // Selecting first makes the typed path replace the suggestion instead of being added to
         // it. This case confirms with Key_Enter, the keypad's key, where the others use
         // Key_Return.
         field->selectAll();
         QTest::keyClicks(field, other);
         QTest::keyClick(field, Qt::Key_Enter);
       },
       "The folder does not exist yet: the export makes it.", other},
      {"Escape", made_later, [](QLineEdit* field) { QTest::keyClick(field, Qt::Key_Escape); },
       "The folder does not exist yet: the export makes it.", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget window;
    ModalDialogs dialogs(&window);
    QString offered, state, title;
    QTimer::singleShot(0, [&] {
      QWidget* dialog = QApplication::activeModalWidget();
      ASSERT_NE(dialog, nullptr);
      title = dialog->windowTitle();
      auto* field = dialog->findChild<QLineEdit*>("folder_field");
      ASSERT_NE(field, nullptr);
      offered = field->text();
      // Read before the answer is given, so it describes the suggested folder. That is why the
      // case that types another path still expects the notice for made_later.
      state = dialog->findChild<QLabel*>("folder_state")->text();
      c.answer(field);
      // If the keys did not close the dialog, it is closed here, so that the test fails on the
      // chosen path instead of hanging in choose_folder.
      if (dialog->isVisible()) {
        dialog->close();
      }
    });
    // The callback runs during this call, so title, offered and state are filled only for the
    // checks that follow. Escape is expected to give an empty string.
    EXPECT_EQ(dialogs.choose_folder("Export Selected Scenes", c.suggested), c.chosen);
    EXPECT_EQ(title, "Export Selected Scenes");
    EXPECT_EQ(offered, c.suggested);
    EXPECT_EQ(state, c.state);
    // Checked after every case, since accepting a folder must not create it.
    EXPECT_FALSE(QFileInfo::exists(made_later)) << "made before the export";
  }
}

// The file-open dialog offers the script filters in their order, all scripts first and chosen.
TEST(FileDialogs, OfferTheFiltersWithTheFirstChosen) {
  QWidget window;
  ModalDialogs dialogs(&window);
  EXPECT_EQ(script_file_filter(),
            "All scripts (*.txt *.pdf *.fdx *.fountain);;Text files (*.txt);;PDF scripts (*.pdf);;"
            "Final Draft scripts (*.fdx);;Fountain scripts (*.fountain);;All files (*)");
  // Splitting at ";;" gives the list the dialog should offer. The loop then looks for each known
  // format as name and pattern, such as "PDF scripts (*.pdf)", so a format added without its
  // filter fails here.
  const QStringList filters = script_file_filter().split(";;");
  for (const ScriptFormatName& format : script_formats()) {
    EXPECT_TRUE(
        filters.contains(text_of(format.filter_name) + " (" + text_of(format.filter_pattern) + ")"))
        << format.name;
  }
  EXPECT_EQ(filters.front(), "All scripts (*.txt *.pdf *.fdx *.fountain)");
  QStringList offered;
  QString chosen;
  QString title;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    offered = dialog->nameFilters();
    chosen = dialog->selectedNameFilter();
    title = dialog->windowTitle();
    // Rejecting cancels the dialog, hence the empty path expected from choose_file_to_open.
    dialog->reject();
  });
  EXPECT_EQ(dialogs.choose_file_to_open("Select Shooting Script", {}, filters.join(";;")), "");
  EXPECT_EQ(title, "Select Shooting Script");
  EXPECT_EQ(offered, filters);
  EXPECT_EQ(chosen, filters.front());
}

}  // namespace
}  // namespace tavrin::testing
