#pragma once

#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "tavrin/breakdown.h"
#include "tavrin/export_summary.h"
#include "tavrin/scene_facts.h"
#include "tavrin/script_analysis.h"

namespace tavrin::cli {

// {"has_explicit_numbers": ..., "rows": [{"scene", "int_ext", "location", "parts",
// "omitted", and the row's facts (parallel to the rows): "eighths" (an integer), "pages" (as
// written, unmarked), "page", "set", "time_of_day", "time_inherited", "cast" (a list),
// "estimated"}, ...], "warnings": [...]} on one line without its line feed, written row by row as
// it is made, so that a list of a million rows never stands whole in memory twice.
void write_analysis_json(std::ostream& out, const ScriptAnalysis& analysis,
                         std::span<const SceneFacts> facts);

// {"script": as typed, "rows": [{"scene", "int_ext", "omitted", the facts as write_analysis_json
// writes them, "row"}, ...], "totals": {"scenes", "omitted", "eighths", "pages", "estimated",
// "day", "night", "dawn_or_dusk", "no_time"}, "warnings": [...]} for the headings of a breakdown,
// on one line without its line feed.
void write_breakdown_json(std::ostream& out, const std::string& script,
                          std::span<const HeadingFacts> headings,
                          const std::vector<std::string>& warnings);

// {"script", "cast": [{"name", "scenes": [...], "eighths", "pages", "estimated"}, ...],
// "warnings": [...]} for a cast report, on one line without its line feed.
void write_cast_json(std::ostream& out, const std::string& script, std::span<const CastMember> cast,
                     const std::vector<std::string>& warnings);

// {"script", "output_folder", "group_count", "part_count", "created_files": [{"path",
// "part_count", "scene_numbers", "pdf_path" when a PDF was written}, ...], "warnings": [...]} on
// one line without its line feed, with the script as typed, the paths as the engine gives them and
// the analysis's warnings; written file by file, like the list.
void write_export_json(std::ostream& out, const std::string& script, const ExportSummary& summary,
                       const std::vector<std::string>& warnings);

}  // namespace tavrin::cli
