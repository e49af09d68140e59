// The preferences dialog: it edits the start values of the export options in the preferences
// file and leaves the current options and the main window's check boxes alone.
#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>

#include "app/export_options_frame.h"
#include "app/observable_text.h"
#include "app/tavrin_app.h"
#include "app/widget_layout.h"

namespace tavrin {

namespace {

constexpr QSize dialog_size(520, 220);

void bring_to_front(QWidget* window) {
  window->raise();
  window->activateWindow();
}

QWidget* create_save_row(QPushButton* save_button) {
  auto* strip = new QFrame;
  inner_layout<QHBoxLayout>(strip, 0)->addLayout(
      padded(save_button, {5, 0, 5, 0}, Qt::AlignHCenter));
  return strip;
}

}  // namespace

void TavrinApp::show_preferences() {
  if (preferences_open()) {
    bring_to_front(prefs_window);
    return;
  }
  auto* dialog = new QDialog(root);
  prefs_window = dialog;
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  // However it closes (Escape, its close control, a save), the dialog no longer counts as open.
  QObject::connect(dialog, &QDialog::finished, root, [this] { prefs_window = nullptr; });
  dialog->setWindowTitle(QStringLiteral("Preferences"));
  dialog->setFixedSize(dialog_size);
  dialog->move(centred_origin(dialog->screen()->size(), dialog_size));
  dialog->setWindowModality(Qt::ApplicationModal);

  auto* content = new QFrame;
  inner_layout<QVBoxLayout>(dialog, 0)->addWidget(content);
  auto* column = inner_layout<QVBoxLayout>(content, frame_inner_margin);

  const ExportOptions stored = prefs_manager->load_options();
  temp_ignore_omitted = stored.ignore_omitted ? 1 : 0;
  temp_bundle_multipart = stored.bundle_multipart ? 1 : 0;
  temp_bundle_lettered = stored.bundle_lettered ? 1 : 0;
  temp_group_folders = stored.group_folders ? 1 : 0;
  const ExportOptionsFrame options = build_export_options_frame(
      temp_ignore_omitted, temp_bundle_multipart, temp_bundle_lettered, temp_group_folders);
  prefs_ignore_omitted_check = options.ignore_omitted_check;
  prefs_bundle_multipart_check = options.bundle_multipart_check;
  prefs_bundle_lettered_check = options.bundle_lettered_check;
  column->addLayout(padded(options.frame, {0, 5, 0, 5}));
  update_checkbox_states();
  temp_pdf_files = stored.pdf_files ? 1 : 0;
  prefs_pdf_files_check =
      new QCheckBox(QStringLiteral("For a PDF script, also export each scene's pages as a PDF"));
  bind_check_box(prefs_pdf_files_check, temp_pdf_files);
  column->addLayout(padded(prefs_pdf_files_check, {5, 0, 5, 0}, Qt::AlignLeft));

  auto* save_button = new QPushButton(QStringLiteral("Save and Close"));
  save_button->setAutoDefault(false);  // Return does not save: only the button does
  QObject::connect(save_button, &QPushButton::clicked, dialog, [this] { save_preferences(); });
  column->addLayout(padded(create_save_row(save_button), {0, 5, 0, 5}));
  column->addStretch();

  QObject::connect(new QShortcut(QKeySequence(Qt::Key_Escape), dialog), &QShortcut::activated,
                   dialog, [this] { close_preferences(); });
  share_program_shortcuts(dialog);
  dialog->show();
  bring_to_front(dialog);
}

void TavrinApp::save_preferences() {
  ExportOptions chosen;
  chosen.ignore_omitted = temp_ignore_omitted != 0;
  chosen.bundle_multipart = temp_bundle_multipart != 0;
  chosen.bundle_lettered = temp_bundle_lettered != 0;
  chosen.group_folders = temp_group_folders != 0;
  chosen.pdf_files = temp_pdf_files != 0;
  if (prefs_manager->save_options(chosen)) {
    // The window has no box of its own for this option: it takes the saved value at once.
    pdf_files = temp_pdf_files;
    close_preferences();
    return;
  }
  dialogs->show_message_over(prefs_window, MessageKind::error, QStringLiteral("Error"),
                             QStringLiteral("Failed to save preferences"));
}

void TavrinApp::close_preferences() {
  if (prefs_window) {
    prefs_window->close();
  }
}

bool TavrinApp::preferences_open() const {
  return !prefs_window.isNull();
}

}  // namespace tavrin
