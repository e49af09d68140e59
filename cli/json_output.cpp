#include "cli/json_output.h"

#include <nlohmann/json.hpp>

namespace tavrin::cli {
namespace {

using nlohmann::ordered_json;

ordered_json row_json(const AnalysisRow& row) {
  return {{"scene", row.scene_number},
          {"int_ext", row.int_ext},
          {"location", row.location},
          {"parts", row.parts},
          {"omitted", row.omitted}};
}

ordered_json created_file_json(const CreatedFile& file) {
  ordered_json json = {{"path", file.path.string()},
                       {"part_count", file.part_count},
                       {"scene_numbers", file.scene_numbers}};
  if (!file.pdf_path.empty()) {
    json["pdf_path"] = file.pdf_path.string();
  }
  return json;
}

}  // namespace

std::string analysis_json(const ScriptAnalysis& analysis) {
  ordered_json rows = ordered_json::array();
  for (const AnalysisRow& row : analysis.rows) {
    rows.push_back(row_json(row));
  }
  return ordered_json{{"has_explicit_numbers", analysis.has_explicit_numbers}, {"rows", rows}}
      .dump();
}

std::string export_json(const std::string& script, const ExportSummary& summary) {
  ordered_json created_files = ordered_json::array();
  for (const CreatedFile& file : summary.created_files) {
    created_files.push_back(created_file_json(file));
  }
  return ordered_json{{"script", script},
                      {"output_folder", summary.output_folder.string()},
                      {"group_count", summary.group_count},
                      {"part_count", summary.part_count},
                      {"created_files", created_files}}
      .dump();
}

}  // namespace tavrin::cli
