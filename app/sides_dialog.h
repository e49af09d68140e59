#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace tavrin {

// What the window's sides are made with, as the sides dialog asks for it: two pages to a sheet,
// the scenes in the order selected rather than the script's, the header of every page, the stamp
// across it and the character whose lines are highlighted (empty for none).
struct SidesSettings {
  bool two_up = false;
  bool order_selected = false;
  QString header, stamp, character;

  friend bool operator==(const SidesSettings&, const SidesSettings&) = default;
};

// The dialog that asks for the settings of the sides of the selected scenes before they are
// saved, filled with the settings given; the characters offered are those who speak in the
// selected scenes, after "None". Fixed size, modal, closed by Escape.
class SidesDialog : public QDialog {
  Q_OBJECT

 public:
  SidesDialog(QWidget* parent, const SidesSettings& settings, const QStringList& characters);

  SidesSettings settings() const;

 private:
  QCheckBox* two_up_;
  QCheckBox* order_;
  QLineEdit* header_;
  QLineEdit* stamp_;
  QComboBox* character_;
};

}  // namespace tavrin
