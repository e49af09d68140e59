#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

struct AnalysisRow {
  std::string scene_number, int_ext, location, parts;
  bool omitted = false;

  friend bool operator==(const AnalysisRow&, const AnalysisRow&) = default;
};

struct ScriptAnalysis {
  bool has_explicit_numbers = true;
  std::vector<AnalysisRow> rows;
};

// Reads a script as strict UTF-8 and turns CR LF and lone CR into LF. A byte-order mark is kept.
// Throws EngineError naming the path (and the byte offset for invalid UTF-8).
std::string read_script(const std::filesystem::path& script);

// Analyses text already read by read_script.
ScriptAnalysis analyze_text(std::string_view text);

ScriptAnalysis analyze_file(const std::filesystem::path& script);

}  // namespace tavrin
