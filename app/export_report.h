#pragma once

#include <QString>

#include "tavrin/export_summary.h"
#include "tavrin/sides.h"

namespace tavrin {

// The reports of an export and of sides, as the window words them.

// The text of the box that reports a finished or cancelled export: the counts, a note in
// auto-numbering, the warnings of a shared output folder and of files replaced in an unmarked
// one, the names of the first files written or why none was, and the output folder.
QString export_report_text(const ExportSummary& summary, bool has_explicit_numbers);

// What the sides hold, as their report tells it: "3 pages, scenes 12, 12A, 14".
QString sides_contents_text(const SidesSummary& summary);

}  // namespace tavrin
