#pragma once

#include <QString>

#include "tavrin/export_options.h"

class QCheckBox;

namespace tavrin {

// The label of the option's box as the window shows it, translated.
QString option_label(const ExportOptionEntry& option);

// The option's box, named after its key ("ignore_omitted_check") and ticked as the options say,
// that keeps the option's member of the options in step with it; the options must outlive the
// box.
QCheckBox* create_option_box(const ExportOptionEntry& option, ExportOptions& options);

}  // namespace tavrin
