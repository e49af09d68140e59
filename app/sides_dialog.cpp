/*
 * Builds the form from the given settings and reads the answers back out of its widgets. The
 * constructor fills the widgets once and keeps no copy of the settings, so settings() reports
 * whatever they hold when called, also after Cancel. Callers therefore check the dialog's result
 * first.
 */
#include "app/sides_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

SidesDialog::SidesDialog(QWidget* parent, const SidesSettings& settings,
                         const QStringList& characters)
    : QDialog(parent),
      two_up_(new QCheckBox(tr("Two pages to a landscape sheet"))),
      order_(new QCheckBox(tr("Scenes in the order selected, each with its pages"))),
      header_(new QLineEdit(settings.header)),
      stamp_(new QLineEdit(settings.stamp)),
      character_(new QComboBox) {
  setObjectName(QStringLiteral("sides_dialog"));
  setWindowTitle(tr("Export Sides"));
  setModal(true);
  two_up_->setObjectName(QStringLiteral("two_up_check"));
  two_up_->setChecked(settings.two_up);
  order_->setObjectName(QStringLiteral("order_check"));
  order_->setChecked(settings.order_selected);
  header_->setObjectName(QStringLiteral("header_field"));
  header_->setPlaceholderText(tr("DAY 12 - Tue 14 Jan"));
  stamp_->setObjectName(QStringLiteral("stamp_field"));
  stamp_->setPlaceholderText(tr("CONFIDENTIAL - Jane Doe"));
  character_->setObjectName(QStringLiteral("character_choice"));
  // Each entry carries its value as item data, empty for this one, so the translated "None" is
  // never taken for a character's name.
  character_->addItem(tr("None"), QString());
  for (const QString& name : characters) {
    character_->addItem(name, name);
  }
  // findData gives -1 for a character who isn't offered; max turns that into 0, the "None" entry.
  character_->setCurrentIndex(std::max(0, character_->findData(settings.character)));

  auto* form = new QFormLayout;
  form->addRow(tr("Header:"), header_);
  form->addRow(tr("Stamp:"), stamp_);
  form->addRow(tr("Highlight the lines of:"), character_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("sides_ok_button"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Installed on the dialog, this layout makes it the parent of the widgets created without one,
  // which are then deleted with it.
  auto* column = new QVBoxLayout(this);
  column->addWidget(two_up_);
  column->addWidget(order_);
  column->addLayout(form);
  column->addWidget(buttons);
  setMinimumWidth(440);
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  header_->setFocus();
}

// The values follow the field order of SidesSettings; swapping the two booleans would still
// compile. Text of spaces alone comes back empty.
SidesSettings SidesDialog::settings() const {
  return {two_up_->isChecked(), order_->isChecked(), header_->text().trimmed(),
          stamp_->text().trimmed(), character_->currentData().toString()};
}

}  // namespace tavrin
