#include "app/dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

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

}  // namespace

void ModalDialogs::show_message(MessageKind kind, const QString& title, const QString& text) {
  show_message_over(parent_, kind, title, text);
}

void ModalDialogs::show_message_over(QWidget* parent, MessageKind kind, const QString& title,
                                     const QString& text) {
  QMessageBox box(icon_of(kind), title, text, QMessageBox::Ok, parent);
  // Paths and failure texts go into these boxes; one that looks like markup is shown as written.
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

QString ModalDialogs::choose_file_to_open(const QString& title, const QString& filters) {
  return QFileDialog::getOpenFileName(parent_, title, QString(), filters);
}

}  // namespace tavrin
