/*
 * Shows the scenes of one script, as a table with a count line or as one JSON object. The
 * constructor binds the options, CLI11 fills them while parsing, and run then analyses the script
 * and hands its rows and their facts to the chosen writer.
 */
#include "cli/list_command.h"

#include <CLI/CLI.hpp>

#include <exception>

#include "cli/command_options.h"
#include "cli/json_output.h"
#include "cli/scene_table.h"
#include "tavrin/script_session.h"

namespace tavrin::cli {

// For 42 rows without numbers of their own this gives "Total scenes: 42 (auto-numbered)", with no
// line feed.
std::string scene_count_line(std::size_t total_rows, bool has_explicit_numbers) {
  return "Total scenes: " + std::to_string(total_rows) +
         (has_explicit_numbers ? "" : " (auto-numbered)");
}

ListCommand::ListCommand(CLI::App& program)
    : command_(program.add_subcommand("list", "Show the scene list of a script")) {
  command_->add_flag("--json", json_, "The list as one JSON object instead of a table");
  // Being required, the script is set whenever the command was parsed successfully.
  command_->add_option("SCRIPT", script_, "A script in any format that Tavrin reads")->required();
  command_->footer(
      "The table has the columns Scene#, I/E, Location, Pages (the length in eighths of a page,\n"
      "~ before an estimate), Page (where the scene starts), Parts and Omitted (\"yes\" in an\n"
      "omitted row), then the info line. With --json:\n"
      "  {\"has_explicit_numbers\": true, \"rows\": [{\"scene\": \"12\", \"int_ext\": \"INT.\",\n"
      "   \"location\": \"KITCHEN - DAY\", \"parts\": \"12, 12A\", \"omitted\": false,\n"
      "   \"eighths\": 11, \"pages\": \"1 3/8\", \"page\": \"4\", \"set\": \"KITCHEN\",\n"
      "   \"time_of_day\": \"DAY\", \"time_inherited\": false, \"cast\": [\"MARA\"],\n"
      "   \"estimated\": false}, ...]}\n\n" +
      kProgramFooter);
}

bool ListCommand::given() const {
  return command_->parsed();
}

int ListCommand::run(const Console& console) const {
  const std::string& script = script_;
  try {
    const ScriptSession session(script);
    // A reference into session, which must outlive every use of the rows below.
    const ScriptAnalysis& analysis = session.analysis();
    report_warnings(console, script, analysis.warnings);
    const std::size_t rows = analysis.rows.size();
    // Fetched before the list is begun, so a failure here leaves no half-written list on the
    // output.
    const std::vector<SceneFacts> facts = session.row_facts();
    if (json_) {
      write_analysis_json(console.out, analysis, facts);
      // The writer leaves the line open, so it is ended here.
      console.out << "\n";
    } else {
      write_scene_table(console.out, analysis.rows, facts);
      console.out << "\n" << scene_count_line(rows, analysis.has_explicit_numbers) << "\n";
    }
    return exit_success;
  } catch (const std::exception& failure) {
    report_failure(console, script, failure);
    return exit_failure;
  }
}

}  // namespace tavrin::cli
