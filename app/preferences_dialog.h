#pragma once

#include <QDialog>

#include <vector>

#include "tavrin/export_options.h"

class QCheckBox;

namespace tavrin {

class PreferencesManager;

// The preferences dialog: it edits the start values of the export options, which the store keeps
// in the preferences file, and nothing else; a note says when they take effect. A fixed-size
// dialog of its own, centred on the screen, modal while open; it deletes itself once closed, by
// "Cancel", Escape, its close control or a successful save. Return presses the focused button,
// and elsewhere "Save and Close".
//
// Its object name is "preferences_dialog"; each option's box is named after the option's key
// followed by "_check" ("group_folders_check"), the button "Save and Close" "save_button" and
// "Cancel" "cancel_button".
class PreferencesDialog : public QDialog {
  Q_OBJECT

 public:
  // Shows the stored values, with the boxes of options that do not change the export of the
  // loaded script disabled (option_applies). `store` must outlive the dialog.
  PreferencesDialog(QWidget* parent, const ExportOptions& stored, bool has_explicit_numbers,
                    bool pdf_script, const PreferencesManager& store);

  // Enables and disables the boxes for a newly loaded script; their values stay.
  void follow_script(bool has_explicit_numbers, bool pdf_script);

  // The values as the boxes show them now.
  const ExportOptions& options() const { return options_; }

 signals:
  // After "Save and Close" has written the values, just before the dialog closes.
  void saved(const tavrin::ExportOptions& options);

 private:
  QWidget* create_option_boxes();
  void save();

  ExportOptions options_;
  const PreferencesManager& store_;
  std::vector<QCheckBox*> boxes_;  // in the order of kExportOptions
};

}  // namespace tavrin
