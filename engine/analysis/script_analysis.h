#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/analysis/scene_headings.h"
#include "engine/script/script_text.h"
#include "engine/text/text_store.h"

namespace tavrin {

// A row of the scene list. Its texts view the script's text or what its analysis keeps beside it
// (HeadingAnalysis), and live as long as they do.
struct AnalysisRow {
  std::string_view scene_number, int_ext, location, parts;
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

// The analysis of a script already read (read_script, script_reading.h): its headings are those of
// find_scene_headings (scene_headings.h), numbered explicitly when the script has at least one
// numbered heading, in script order; they view the script's text and are what a cut of the script
// needs (cut_scene_parts), so that the headings are recognised once. The rows and the headings
// view the script's text, which must stay where it is, and the texts kept here beside it.
struct HeadingAnalysis {
  ScriptAnalysis analysis;
  std::vector<SceneHeading> headings;
  TextStore running_numbers;  // of auto-numbering
  // What the rows show that the script's text does not hold as it stands: a type word with its
  // dot where the heading has none after it, and a row's parts.
  TextStore row_texts;
};
HeadingAnalysis analyze_headings(const ScriptText& script);

// The line that sums up a loaded script's scene list: "Total scenes: 42" when every row is shown,
// "Search: 3 of 42 shown" otherwise, with " (auto-numbered)" after either in auto-numbering.
std::string analysis_info_text(std::size_t displayed_rows, std::size_t total_rows,
                               bool has_explicit_numbers);

}  // namespace tavrin
