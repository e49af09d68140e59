/*
 * Puts messages and questions to the user in modal dialogs and composes the longer texts and the
 * file filters that go with them. Every message box ends in run_message_box, whichever window it
 * lies over and whether or not it offers an extra button. The choosers answer with a path, or with
 * an empty string when the user cancels, so callers must test for that before using it. Texts that
 * name formats or heading words are built from the engine's tables and so follow them when they
 * change.
 */
#include "app/dialogs.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <string_view>

#include "app/engine_text.h"
#include "tavrin/script_formats.h"
#include "tavrin/type_words.h"

namespace tavrin {

namespace {

// Gives the free functions here a tr() and a translation context, "Messages"; under another class
// name the existing translations would not be found.
class Messages {
  Q_DECLARE_TR_FUNCTIONS(Messages)
};

// The switch has no default, so that a compiler can warn of a kind added without an icon. The last
// return serves only values outside the three.
QMessageBox::Icon icon_of(MessageKind kind) {
  switch (kind) {
    case MessageKind::error:
      return QMessageBox::Critical;
    case MessageKind::warning:
      return QMessageBox::Warning;
    case MessageKind::information:
      return QMessageBox::Information;
  }
  return QMessageBox::NoIcon;
}

// Shows the box until the user closes it; answers whether the extra button, if any, closed it.
// "OK" is the default button and the one that Escape presses.
bool run_message_box(QWidget* parent, MessageKind kind, const QString& title, const QString& text,
                     const QString& extra_button = {}) {
  QMessageBox box(icon_of(kind), title, text, QMessageBox::Ok, parent);
  // Paths and failure texts go into these boxes; one that looks like markup is shown as written.
  box.setTextFormat(Qt::PlainText);
  // Lets the user copy a path or a failure text out of the box.
  box.setTextInteractionFlags(Qt::TextSelectableByMouse);
  const QPushButton* extra =
      extra_button.isEmpty() ? nullptr : box.addButton(extra_button, QMessageBox::ActionRole);
  box.setDefaultButton(QMessageBox::Ok);
  box.setEscapeButton(QMessageBox::Ok);
  box.exec();
  // Closing with Escape counts as "OK" and so answers false. The null test keeps a box without an
  // extra button from ever answering true.
  return extra != nullptr && box.clickedButton() == extra;
}

// "INT, EXT, ... and I/E"
QString type_word_list() {
  // The last word is taken off so that "and" can stand before it; takeLast() needs a list that is
  // not empty, so kTypeWords must hold at least one word.
  QStringList words;
  for (const std::string_view word : kTypeWords) {
    words << text_of(word);
  }
  const QString last = words.takeLast();
  return Messages::tr("%1 and %2").arg(words.join(QStringLiteral(", ")), last);
}

}  // namespace

QString no_scenes_text() {
  return Messages::
      tr("No scenes were detected in the script.\n\n"
         "Please make sure the script has proper scene headers.\n\n"
         "Expected formats:\n"
         "- With numbers: '1 INT. LOCATION'\n"
         "- Without numbers: 'INT -- LOCATION -- DAY'\n\n"
         "Tavrin also reads scene numbers such as A1, 12A, 12-A and 12pt1/2; the type words %1, "
         "with or without a dot, and %2 in numbered headings; unnumbered headings in capitals "
         "such as 'INT. LOCATION - DAY'; and the scene headings that a Final Draft or Fountain "
         "file marks.")
          .arg(type_word_list(), QString::fromLatin1(kOmittedWord.data(),
                                                     static_cast<qsizetype>(kOmittedWord.size())));
}

// Builds Qt's filter string: patterns parted by spaces inside the brackets, entries parted by
// ";;". Patterns *.a and *.b give "All scripts (*.a *.b);;A (*.a);;B (*.b);;All files (*)". The
// entry for all scripts stands first because a file dialog starts with the first one.
QString script_file_filter() {
  QStringList patterns;
  for (const ScriptFormatName& format : script_formats()) {
    patterns << text_of(format.filter_pattern);
  }
  QStringList filters{Messages::tr("All scripts (%1)").arg(patterns.join(QLatin1Char(' ')))};
  for (const ScriptFormatName& format : script_formats()) {
    // The names stand in the engine's table of the formats, in the context "ScriptFormats".
    filters << Messages::tr("%1 (%2)").arg(
        QCoreApplication::translate("ScriptFormats", std::string(format.filter_name).c_str()),
        text_of(format.filter_pattern));
  }
  filters << Messages::tr("All files (*)");
  return filters.join(QStringLiteral(";;"));
}

// The reason is found by looking at the disk now: a path that is no folder any more gets the first
// text, and a folder that still exists gets the second, which leaves the opening to the user.
QString folder_not_shown_text(const QString& path) {
  if (!QFileInfo(path).isDir()) {
    return Messages::tr(
               "The folder could not be shown because it is no longer there: it may have been "
               "moved, renamed or deleted since the export.\n\n%1")
        .arg(path);
  }
  return Messages::tr(
             "The folder could not be shown: no program that shows folders was found on this "
             "system. Open it yourself; its path can be selected and copied here:\n\n%1")
      .arg(path);
}

void ModalDialogs::show_message(MessageKind kind, const QString& title, const QString& text) {
  show_message_over(parent_, kind, title, text);
}

void ModalDialogs::show_message_over(QWidget* parent, MessageKind kind, const QString& title,
                                     const QString& text) {
  show_message_box(parent, kind, title, text);
}

// For callers that have a parent window but no ModalDialogs object. With no extra button the
// answer is always false, so it is dropped.
void show_message_box(QWidget* parent, MessageKind kind, const QString& title,
                      const QString& text) {
  run_message_box(parent, kind, title, text);
}

bool ModalDialogs::show_message_offering(MessageKind kind, const QString& title,
                                         const QString& text, const QString& button) {
  return run_message_box(parent_, kind, title, text, button);
}

// fromLocalFile escapes characters such as "#" that would otherwise be read as part of a URL's
// syntax. True means that the system accepted the request, not that a window has appeared.
bool ModalDialogs::open_folder(const QString& path) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

QString ModalDialogs::choose_file_to_open(const QString& title, const QString& folder,
                                          const QString& filters) {
  return QFileDialog::getOpenFileName(parent_, title, folder, filters);
}

// The suggestion may be a whole path, which sets both the folder and the file name. Qt's dialog
// itself asks before an existing file is chosen.
QString ModalDialogs::choose_file_to_save(const QString& title, const QString& suggested,
                                          const QString& filters) {
  return QFileDialog::getSaveFileName(parent_, title, suggested, filters);
}

namespace {

// The folder itself, or the nearest folder above it that exists: where the system's dialog opens.
QString nearest_existing_folder(const QString& path) {
  QDir folder(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
  while (!folder.exists() && folder.cdUp()) {
  }
  return folder.absolutePath();
}

// Says nothing for a blank field or an existing folder. A missing folder is only a notice and can
// still be accepted, while a file is the case in which "OK" is off.
QString folder_state_text(const QString& path) {
  if (path.trimmed().isEmpty()) {
    return {};
  }
  const QFileInfo folder(path);
  if (!folder.exists()) {
    return Messages::tr("The folder does not exist yet: the export makes it.");
  }
  return folder.isDir() ? QString() : Messages::tr("This is a file, not a folder.");
}

}  // namespace

// Asks for a folder that may not exist yet, which the system's own folder chooser would not allow,
// so the path is typed in a field and "Choose..." only fills it. Blank text cannot be accepted, so
// an empty answer always means that the user cancelled.
QString ModalDialogs::choose_folder(const QString& title, const QString& suggested) {
  QDialog dialog(parent_);
  dialog.setObjectName(QStringLiteral("folder_dialog"));
  dialog.setWindowTitle(title);
  dialog.setMinimumWidth(560);
  auto* field = new QLineEdit(suggested);
  field->setObjectName(QStringLiteral("folder_field"));
  auto* choose = new QPushButton(Messages::tr("Choose..."));
  // Push buttons in a QDialog are auto-default, and Return could otherwise press this one instead
  // of "OK".
  choose->setAutoDefault(false);
  auto* state = new QLabel;
  state->setObjectName(QStringLiteral("folder_state"));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
  // Keeps the notice and the "OK" button in step with the field. It copies only pointers to
  // widgets that live as long as the dialog, which is also the context of the connection.
  const auto follow = [field, state, ok] {
    state->setText(folder_state_text(field->text()));
    ok->setEnabled(!field->text().trimmed().isEmpty() && !QFileInfo(field->text()).isFile());
  };
  QObject::connect(field, &QLineEdit::textChanged, &dialog, follow);
  QObject::connect(choose, &QPushButton::clicked, &dialog, [&dialog, field, title] {
    const QString chosen =
        QFileDialog::getExistingDirectory(&dialog, title, nearest_existing_folder(field->text()));
    // Cancelling the system's chooser gives an empty path and leaves the typed text alone; a
    // chosen one goes through setText, whose signal runs follow.
    if (!chosen.isEmpty()) {
      field->setText(QDir::toNativeSeparators(chosen));
    }
  });
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  auto* row = new QHBoxLayout;
  row->addWidget(field, 1);
  row->addWidget(choose);
  auto* column = new QVBoxLayout(&dialog);
  column->addWidget(new QLabel(Messages::tr("Folder:")));
  column->addLayout(row);
  column->addWidget(state);
  column->addWidget(buttons);
  // The suggested text was set before the connection existed, so the first check has to be made by
  // hand.
  follow();
  ok->setDefault(true);
  field->setFocus();
  if (dialog.exec() != QDialog::Accepted) {
    return {};
  }
  // Undoes the native separators shown in the field: callers get forward slashes, the form Qt uses
  // inside the program.
  return QDir::fromNativeSeparators(field->text().trimmed());
}

// The caller's settings are written only when the dialog is accepted; on false they have not been
// assigned to here.
bool ModalDialogs::edit_sides_settings(SidesSettings& settings, const QStringList& characters) {
  SidesDialog dialog(parent_, settings, characters);
  if (dialog.exec() != QDialog::Accepted) {
    return false;
  }
  settings = dialog.settings();
  return true;
}

}  // namespace tavrin
