#pragma once

#include <string>

#include "engine/scene_export.h"

namespace tavrin {

// The text of the box that reports a finished or cancelled export: the counts, a note in
// auto-numbering, the warning of a shared output folder, the names of the first five files
// written or why none was, and the output folder.
std::string build_export_report(const ExportSummary& summary, bool has_explicit_numbers);

// "Warning: the output folder also holds files exported from "{script}"; ...", for a summary whose
// output folder another script's export wrote.
std::string shared_folder_warning(const ExportSummary& summary);

}  // namespace tavrin
