#include "cli/json_output.h"

#include <nlohmann/json.hpp>

#include "engine/unicode_text.h"

namespace tavrin::cli {
namespace {

using nlohmann::ordered_json;

// JSON holds text, and a path is bytes: each byte that is not part of valid UTF-8 is given as
// U+FFFD. The text output keeps the bytes.
std::string path_text(const std::string& path) {
  return unicode::with_invalid_utf8_replaced(path);
}

ordered_json row_json(const AnalysisRow& row) {
  return {{"scene", row.scene_number},
          {"int_ext", row.int_ext},
          {"location", row.location},
          {"parts", row.parts},
          {"omitted", row.omitted}};
}

ordered_json created_file_json(const CreatedFile& file) {
  ordered_json json = {{"path", path_text(file.path.string())},
                       {"part_count", file.part_count},
                       {"scene_numbers", file.scene_numbers}};
  if (!file.pdf_path.empty()) {
    json["pdf_path"] = path_text(file.pdf_path.string());
  }
  return json;
}

}  // namespace

std::string analysis_json(const ScriptAnalysis& analysis) {
  ordered_json rows = ordered_json::array();
  for (const AnalysisRow& row : analysis.rows) {
    rows.push_back(row_json(row));
  }
  return ordered_json{{"has_explicit_numbers", analysis.has_explicit_numbers},
                      {"rows", rows},
                      {"warnings", analysis.warnings}}
      .dump();
}

std::string export_json(const std::string& script, const ExportSummary& summary,
                        const std::vector<std::string>& warnings) {
  ordered_json created_files = ordered_json::array();
  for (const CreatedFile& file : summary.created_files) {
    created_files.push_back(created_file_json(file));
  }
  return ordered_json{{"script", path_text(script)},
                      {"output_folder", path_text(summary.output_folder.string())},
                      {"group_count", summary.group_count},
                      {"part_count", summary.part_count},
                      {"created_files", created_files},
                      {"warnings", warnings}}
      .dump();
}

}  // namespace tavrin::cli
