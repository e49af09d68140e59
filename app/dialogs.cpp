#include "app/dialogs.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace tavrin {

namespace {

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
  const QPushButton* extra =
      extra_button.isEmpty() ? nullptr : box.addButton(extra_button, QMessageBox::ActionRole);
  box.setDefaultButton(QMessageBox::Ok);
  box.setEscapeButton(QMessageBox::Ok);
  box.exec();
  return extra != nullptr && box.clickedButton() == extra;
}

}  // namespace

void ModalDialogs::show_message(MessageKind kind, const QString& title, const QString& text) {
  show_message_over(parent_, kind, title, text);
}

void ModalDialogs::show_message_over(QWidget* parent, MessageKind kind, const QString& title,
                                     const QString& text) {
  run_message_box(parent, kind, title, text);
}

bool ModalDialogs::show_message_offering(MessageKind kind, const QString& title,
                                         const QString& text, const QString& button) {
  return run_message_box(parent_, kind, title, text, button);
}

bool ModalDialogs::open_folder(const QString& path) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

QString ModalDialogs::choose_file_to_open(const QString& title, const QString& filters) {
  return QFileDialog::getOpenFileName(parent_, title, QString(), filters);
}

QString ModalDialogs::choose_file_to_save(const QString& title, const QString& suggested,
                                          const QString& filters) {
  return QFileDialog::getSaveFileName(parent_, title, suggested, filters);
}

QString ModalDialogs::choose_folder(const QString& title, const QString& suggested) {
  return QFileDialog::getExistingDirectory(parent_, title, suggested);
}

}  // namespace tavrin
