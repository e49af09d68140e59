#include "app/preferences_dialog.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>

#include <initializer_list>

#include "app/dialogs.h"
#include "app/option_boxes.h"
#include "app/widget_layout.h"
#include "prefs/preferences_manager.h"

namespace tavrin {

namespace {

constexpr QSize dialog_size(520, 220);

QWidget* create_button_row(std::initializer_list<QPushButton*> buttons) {
  auto* strip = new QFrame;
  auto* row = inner_layout<QHBoxLayout>(strip, 0);
  row->addStretch();
  for (QPushButton* button : buttons) {
    row->addLayout(padded(button, {5, 0, 5, 0}));
  }
  row->addStretch();
  return strip;
}

QPushButton* dialog_button(const QString& text, const QString& object_name) {
  auto* button = new QPushButton(text);
  button->setObjectName(object_name);
  return button;
}

}  // namespace

PreferencesDialog::PreferencesDialog(QWidget* parent, const ExportOptions& stored,
                                     bool has_explicit_numbers, bool pdf_script,
                                     const PreferencesManager& store)
    : QDialog(parent), options_(stored), store_(store) {
  setObjectName(QStringLiteral("preferences_dialog"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(tr("Preferences"));
  setWindowModality(Qt::ApplicationModal);

  auto* content = new QFrame;
  inner_layout<QVBoxLayout>(this, 0)->addWidget(content);
  auto* column = inner_layout<QVBoxLayout>(content, frame_inner_margin);
  column->addWidget(create_option_boxes());
  follow_script(has_explicit_numbers, pdf_script);
  // The running window keeps its own boxes: no one should wait for it to follow these.
  auto* note = new QLabel(
      tr("The four export options take effect the next time Tavrin starts; the PDF option at "
         "once."));
  note->setObjectName(QStringLiteral("preferences_note"));
  note->setWordWrap(true);
  column->addLayout(padded(note, {5, 5, 5, 0}));

  // Return presses the focused button, as Space does, and elsewhere "Save and Close".
  auto* save_button = dialog_button(tr("Save and Close"), QStringLiteral("save_button"));
  auto* cancel_button = dialog_button(tr("Cancel"), QStringLiteral("cancel_button"));
  save_button->setDefault(true);
  connect(save_button, &QPushButton::clicked, this, &PreferencesDialog::save);
  connect(cancel_button, &QPushButton::clicked, this, &QWidget::close);
  column->addLayout(padded(create_button_row({save_button, cancel_button}), {0, 5, 0, 5}));
  column->addStretch();

  connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
          &QWidget::close);
  // At least its designed size, and high enough for what it holds in the fonts of the system.
  const QSize size =
      dialog_size.expandedTo(QSize(dialog_size.width(), heightForWidth(dialog_size.width())));
  setFixedSize(size);
  move(centred_origin(screen()->size(), size));
}

// The labelled frame "Export Files" with the four options of the main window's frame of that
// name, then the boxes of the options that only the preferences hold.
QWidget* PreferencesDialog::create_option_boxes() {
  auto* options = new QWidget;
  auto* column = inner_layout<QVBoxLayout>(options, 0);
  auto* frame = new QGroupBox(tr("Export Files"));
  auto* framed = inner_layout<QVBoxLayout>(frame, frame_inner_margin);
  column->addLayout(padded(frame, {0, 5, 0, 5}));
  for (const ExportOptionEntry& option : kExportOptions) {
    QCheckBox* box = create_option_box(option, options_);
    // The PDFs beside the scene files have no box in the main window's frame.
    if (option.scope != OptionScope::pdf_scripts) {
      framed->addLayout(padded(box, {5, 2, 5, 2}, Qt::AlignLeft));
    } else {
      column->addLayout(padded(box, {5, 0, 5, 0}, Qt::AlignLeft));
    }
    boxes_.push_back(box);
  }
  return options;
}

void PreferencesDialog::follow_script(bool has_explicit_numbers, bool pdf_script) {
  for (std::size_t i = 0; i < boxes_.size(); ++i) {
    boxes_[i]->setEnabled(option_applies(kExportOptions[i], has_explicit_numbers, pdf_script));
  }
}

// A failed save leaves the dialog open with its boxes as they are, under an error box.
void PreferencesDialog::save() {
  if (store_.save_options(options_)) {
    emit saved(options_);
    close();
    return;
  }
  show_message_box(this, MessageKind::error, tr("Error"), tr("Failed to save preferences"));
}

}  // namespace tavrin
