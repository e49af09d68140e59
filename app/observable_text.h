#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace tavrin {

// A text value that widgets are bound to. Every write notifies, even one that keeps the value.
class ObservableText : public QObject {
  Q_OBJECT

 public:
  explicit ObservableText(QString text = {}) : text_(std::move(text)) {}

  const QString& text() const { return text_; }
  void set(const QString& text);

 signals:
  void written(const QString& text);

 private:
  QString text_;
};

// The label shows every new value of the text at once.
void bind_label(QLabel* label, ObservableText& text);

// The entry shows every new value of the text, and what the user types is written into it.
void bind_entry(QLineEdit* entry, ObservableText& text);

// The box shows a check mark for 1 and none for 0; each change of the box sets the value to 1 or 0
// and then runs the command, if any.
void bind_check_box(QCheckBox* box, int& value, std::function<void()> command = {});

}  // namespace tavrin
