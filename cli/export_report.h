#pragma once

#include <string>
#include <vector>

#include "tavrin/export_summary.h"

namespace tavrin::cli {

// The report of a finished or cancelled export, as the window words it: the counts, a note in
// auto-numbering, the warnings, the names of the first files written or why none was, and the
// output folder.
std::string export_report(const ExportSummary& summary, bool has_explicit_numbers);

// The warnings of the export, in the order in which its report gives them: "Warning: the output
// folder also holds files exported from "{script}"; ..." when another script's export wrote its
// output folder, and "Warning: "Pilot SC3.txt" stood in the output folder before Tavrin first
// wrote into it, ..." when it replaced files in a folder that no export had marked.
std::vector<std::string> export_warnings(const ExportSummary& summary);

}  // namespace tavrin::cli
