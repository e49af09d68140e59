#include "cli/list_command.h"

#include <exception>

#include "cli/json_output.h"
#include "cli/scene_table.h"
#include "tavrin/script_session.h"

namespace tavrin::cli {

std::string scene_count_line(std::size_t total_rows, bool has_explicit_numbers) {
  return "Total scenes: " + std::to_string(total_rows) +
         (has_explicit_numbers ? "" : " (auto-numbered)");
}

int list_scenes(const std::string& script, bool json, const Console& console) {
  try {
    const ScriptSession session(script);
    const ScriptAnalysis& analysis = session.analysis();
    report_warnings(console, script, analysis.warnings);
    const std::size_t rows = analysis.rows.size();
    if (json) {
      write_analysis_json(console.out, analysis);
      console.out << "\n";
    } else {
      write_scene_table(console.out, analysis.rows);
      console.out << "\n" << scene_count_line(rows, analysis.has_explicit_numbers) << "\n";
    }
    return exit_success;
  } catch (const std::exception& failure) {
    report_failure(console, script, failure);
    return exit_failure;
  }
}

}  // namespace tavrin::cli
