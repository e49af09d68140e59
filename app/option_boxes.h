#pragma once

#include <QString>

#include <span>
#include <string_view>

#include "engine/export/export_options.h"

class QCheckBox;

namespace tavrin {

// Which scripts an export option changes the export of; its box is disabled for other scripts
// and keeps its value.
enum class OptionScope { every_script, numbered_scripts, pdf_scripts };

// The check box of one stored export option.
struct OptionBox {
  bool ExportOptions::*member;
  const char* label;  // in English; option_label gives the translation
  OptionScope scope;
};

// The boxes of the stored export options in the order in which they are shown: the four of the
// labelled frame "Export Files", then the PDFs beside the scene files.
std::span<const OptionBox> option_boxes();

QString option_label(const OptionBox& box);

// The option's key in the preferences file, which is also the stem of its box's object name
// ("ignore_omitted_check").
std::string_view option_key(const OptionBox& box);

// The option's box, named after its key and ticked as the options say, that keeps the option's
// member of the options in step with it; the options must outlive the box.
QCheckBox* create_option_box(const OptionBox& option, ExportOptions& options);

// Whether the option changes the export of the loaded script: for a numbered script or a PDF
// script as its scope says.
bool option_applies(const OptionBox& box, bool has_explicit_numbers, bool pdf_script);

}  // namespace tavrin
