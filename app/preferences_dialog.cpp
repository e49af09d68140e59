#include "app/preferences_dialog.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>

#include "app/dialogs.h"
#include "app/option_boxes.h"
#include "app/widget_layout.h"
#include "prefs/preferences_manager.h"

namespace tavrin {

namespace {

constexpr QSize dialog_size(520, 220);

// The boxes of the labelled frame "Export Files"; the others stand below it.
constexpr std::size_t framed_boxes = 4;

QWidget* create_save_row(QPushButton* save_button) {
  auto* strip = new QFrame;
  inner_layout<QHBoxLayout>(strip, 0)->addLayout(
      padded(save_button, {5, 0, 5, 0}, Qt::AlignHCenter));
  return strip;
}

}  // namespace

PreferencesDialog::PreferencesDialog(QWidget* parent, const ExportOptions& stored,
                                     bool has_explicit_numbers, bool pdf_script,
                                     const PreferencesManager& store)
    : QDialog(parent), options_(stored), store_(store) {
  setObjectName(QStringLiteral("preferences_dialog"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(tr("Preferences"));
  setFixedSize(dialog_size);
  move(centred_origin(screen()->size(), dialog_size));
  setWindowModality(Qt::ApplicationModal);

  auto* content = new QFrame;
  inner_layout<QVBoxLayout>(this, 0)->addWidget(content);
  auto* column = inner_layout<QVBoxLayout>(content, frame_inner_margin);
  column->addWidget(create_option_boxes());
  follow_script(has_explicit_numbers, pdf_script);

  auto* save_button = new QPushButton(tr("Save and Close"));
  save_button->setObjectName(QStringLiteral("save_button"));
  save_button->setAutoDefault(false);  // Return does not save: only the button does
  connect(save_button, &QPushButton::clicked, this, &PreferencesDialog::save);
  column->addLayout(padded(create_save_row(save_button), {0, 5, 0, 5}));
  column->addStretch();

  connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
          &QWidget::close);
}

// The labelled frame "Export Files" with the four options of the main window's frame of that
// name, then the boxes of the options that only the preferences hold.
QWidget* PreferencesDialog::create_option_boxes() {
  auto* options = new QWidget;
  auto* column = inner_layout<QVBoxLayout>(options, 0);
  auto* frame = new QGroupBox(tr("Export Files"));
  auto* framed = inner_layout<QVBoxLayout>(frame, frame_inner_margin);
  column->addLayout(padded(frame, {0, 5, 0, 5}));
  for (const OptionBox& option : option_boxes()) {
    QCheckBox* box = create_option_box(option, options_);
    if (boxes_.size() < framed_boxes) {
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
    boxes_[i]->setEnabled(option_applies(option_boxes()[i], has_explicit_numbers, pdf_script));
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
