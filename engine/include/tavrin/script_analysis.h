#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

// A row of the scene list: the scene number that is its key, the type word with its dot, the
// location, the scene numbers of its parts when it shows them, and whether it is omitted. Its
// texts view the script as its session read it, and live as long as a copy of the session.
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

}  // namespace tavrin
