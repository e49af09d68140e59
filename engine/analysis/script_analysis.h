#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/analysis/scene_headings.h"
#include "engine/reading/script_format.h"
#include "engine/script/script_text.h"
#include "tavrin/stop_request.h"

namespace tavrin {

struct AnalysisRow {
  std::string scene_number, int_ext, location, parts;
  bool omitted = false;

  friend bool operator==(const AnalysisRow&, const AnalysisRow&) = default;
};

struct ScriptAnalysis {
  bool has_explicit_numbers = true;
  std::vector<AnalysisRow> rows;
  // What the user should know about the headings, such as headings without a number inside a
  // numbered script, each a sentence without a final full stop.
  std::vector<std::string> warnings;
};

// Analyses a script already read (read_script, script_reading.h): its headings are those of
// find_scene_headings (scene_headings.h), numbered explicitly when the script has at least one
// numbered heading.
ScriptAnalysis analyze_script(const ScriptText& script);

// An analysis with the headings it found, in script order, which view the script's text: what a
// caller that also cuts the script needs (cut_scene_parts), so that the headings are recognised
// once.
struct HeadingAnalysis {
  ScriptAnalysis analysis;
  std::vector<SceneHeading> headings;
};
HeadingAnalysis analyze_script_headings(const ScriptText& script);

// The same for a text that marks no heading.
ScriptAnalysis analyze_text(std::string_view text);

ScriptAnalysis analyze_file(const std::filesystem::path& script);

// The line that sums up a loaded script's scene list: "Total scenes: 42" when every row is shown,
// "Search: 3 of 42 shown" otherwise, with " (auto-numbered)" after either in auto-numbering.
std::string analysis_info_text(std::size_t displayed_rows, std::size_t total_rows,
                               bool has_explicit_numbers);

}  // namespace tavrin
