#include "cli/list_command.h"

#include <exception>

#include "cli/json_output.h"
#include "cli/scene_table.h"
#include "engine/session/script_session.h"

namespace tavrin::cli {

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
      console.out << "\n" << analysis_info_text(rows, rows, analysis.has_explicit_numbers) << "\n";
    }
    return exit_success;
  } catch (const std::exception& failure) {
    report_failure(console, script, failure);
    return exit_failure;
  }
}

}  // namespace tavrin::cli
