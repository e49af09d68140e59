/*
 * Ties widgets to values through Qt signals: a label follows a text, a line edit and a text follow
 * each other, and a check box writes into an int.
 */
#include "app/observable_text.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace tavrin {

void ObservableText::set(const QString& text) {
  text_ = text;
  emit written(text_);
}

void bind_label(QLabel* label, ObservableText& text) {
  label->setText(text.text());
  QObject::connect(&text, &ObservableText::written, label, &QLabel::setText);
}

void bind_entry(QLineEdit* entry, ObservableText& text) {
  // Filled before textChanged is connected, so this first text does not come back through the
  // handler below.
  entry->setText(text.text());
  // Each side is only written when it differs, so an edit does not echo back and forth.
  QObject::connect(&text, &ObservableText::written, entry, [entry](const QString& value) {
    if (entry->text() != value) {
      entry->setText(value);
    }
  });
  QObject::connect(entry, &QLineEdit::textChanged, &text, [&text](const QString& value) {
    if (text.text() != value) {
      text.set(value);
    }
  });
}

void bind_check_box(QCheckBox* box, int& value, std::function<void()> command) {
  box->setChecked(value != 0);
  // The handler holds a reference, so the value must outlive the box.
  QObject::connect(box, &QCheckBox::toggled, box, [&value, command](bool checked) {
    value = checked ? 1 : 0;
    if (command) {
      command();
    }
  });
}

}  // namespace tavrin
