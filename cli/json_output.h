#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "tavrin/draft_comparison.h"
#include "tavrin/export_summary.h"
#include "tavrin/script_analysis.h"

namespace tavrin::cli {

// {"has_explicit_numbers": ..., "rows": [{"scene", "int_ext", "location", "parts",
// "omitted"}, ...], "warnings": [...]} on one line without its line feed, written row by row as
// it is made, so that a list of a million rows never stands whole in memory twice.
void write_analysis_json(std::ostream& out, const ScriptAnalysis& analysis);

// {"script", "output_folder", "group_count", "part_count", "created_files": [{"path",
// "part_count", "scene_numbers", "pdf_path" when a PDF was written}, ...], "warnings": [...]} on
// one line without its line feed, with the script as typed, the paths as the engine gives them and
// the analysis's warnings; written file by file, like the list. An export of the scenes changed
// since an older draft adds "unchanged", the scenes that it left out, before "warnings".
void write_export_json(std::ostream& out, const std::string& script, const ExportSummary& summary,
                       const std::vector<std::string>& warnings,
                       const std::vector<std::string>* unchanged = nullptr);

// {"added": [...], "omitted": [...], "removed": [...], "changed": [{"scene", "lines_changed",
// "eighths_before", "eighths_after"}, ...], "renumbered": [{"from", "to"}, ...]} on one line
// without its line feed: the scene numbers of the newer draft, those of the older for removed.
void write_comparison_json(std::ostream& out, const DraftComparison& comparison);

}  // namespace tavrin::cli
