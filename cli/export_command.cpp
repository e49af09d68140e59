#include "cli/export_command.h"

#include <exception>
#include <memory>
#include <stdexcept>
#include <utility>

#include "cli/export_report.h"
#include "cli/json_output.h"
#include "tavrin/earlier_exports.h"
#include "tavrin/script_session.h"

namespace tavrin::cli {
namespace {

struct ScriptExport {
  ScriptSession session;
  ExportSummary summary;
};

// Throws when the script cannot be read, has no scenes, has none of the chosen ones, or cannot
// be exported; nothing is written in the first three cases.
ScriptExport export_script(const std::string& script, const ExportCommand& command,
                           const std::shared_ptr<const EarlierExports>& earlier) {
  const ScriptSession session(script);
  if (session.rows().empty()) {
    throw std::runtime_error(no_scenes_detected());
  }
  ExportRequest request{{}, command.output_folder, earlier};
  if (command.scenes) {
    request.chosen_rows = command.scenes->chosen_rows(session.analysis());
    if (request.chosen_rows.empty()) {
      throw std::runtime_error("no scenes selected by --scenes");
    }
  }
  ExportSummary summary = session.export_scenes(command.options, request);
  return {session, std::move(summary)};
}

void show_progress(const Console& console, std::size_t index, std::size_t count,
                   const std::string& script) {
  if (count > 1 && console.err_is_terminal) {
    console.err << "[" << index + 1 << "/" << count << "] " << script << "\n" << std::flush;
  }
}

}  // namespace

int export_scripts(const ExportCommand& command, const Console& console) {
  int status = exit_success;
  bool first_report = true;
  // No script's files replace those of another script given before it.
  const auto earlier = std::make_shared<EarlierExports>();
  for (std::size_t index = 0; index < command.scripts.size(); ++index) {
    const std::string& script = command.scripts[index];
    show_progress(console, index, command.scripts.size(), script);
    try {
      const ScriptExport done = export_script(script, command, earlier);
      if (index + 1 < command.scripts.size()) {
        earlier->add(script, done.summary);
      }
      report_warnings(console, script, done.session.warnings());
      if (command.json) {
        write_export_json(console.out, script, done.summary, done.session.warnings());
        console.out << "\n";
      } else {
        console.out << (first_report ? "" : "\n")
                    << export_report(done.summary, done.session.has_explicit_numbers()) << "\n";
      }
      console.out << std::flush;
      for (const std::string& warning : export_warnings(done.summary)) {
        report_failure(console, script, warning);
      }
      first_report = false;
    } catch (const std::exception& failure) {
      report_failure(console, script, failure);
      status = exit_failure;
    }
  }
  return status;
}

}  // namespace tavrin::cli
