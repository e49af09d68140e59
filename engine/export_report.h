#pragma once

#include <string>

#include "engine/scene_export.h"

namespace tavrin {

// The text of the box that reports a finished export: the counts, a note in auto-numbering, the
// names of the first five files written and the output folder.
std::string build_export_report(const ExportSummary& summary, bool has_explicit_numbers);

}  // namespace tavrin
