#include "app/dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

namespace tavrin {

void ModalDialogs::show_message(MessageKind kind, const QString& title, const QString& text) {
  show_message_over(parent_, kind, title, text);
}

void ModalDialogs::show_message_over(QWidget* parent, MessageKind kind, const QString& title,
                                     const QString& text) {
  switch (kind) {
    case MessageKind::error:
      QMessageBox::critical(parent, title, text);
      return;
    case MessageKind::warning:
      QMessageBox::warning(parent, title, text);
      return;
    case MessageKind::information:
      QMessageBox::information(parent, title, text);
      return;
  }
}

QString ModalDialogs::choose_file_to_open(const QString& title, const QString& filters) {
  return QFileDialog::getOpenFileName(parent_, title, QString(), filters);
}

}  // namespace tavrin
