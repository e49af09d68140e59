#include "cli/export_command.h"

#include <CLI/CLI.hpp>

#include <exception>
#include <memory>
#include <stdexcept>
#include <utility>

#include "cli/command_options.h"
#include "cli/export_report.h"
#include "cli/json_output.h"
#include "tavrin/earlier_exports.h"
#include "tavrin/script_session.h"

namespace tavrin::cli {

ExportCommand::ExportCommand(CLI::App& program)
    : command_(program.add_subcommand("export", "Cut scripts into one text file per scene")) {
  // One option per pair of names, so that the last of the two on the command line wins.
  for (const ExportOptionEntry& option : kExportOptions) {
    command_->add_flag(std::string(option.flags), options_.*option.member,
                       std::string(option.help));
  }
  add_scene_choice(*command_, scenes_);
  command_
      ->add_option_function<std::string>(
          "-o,--output", [this](const std::string& folder) { output_folder_ = folder; },
          "The folder that receives the files, instead of \"{script name} (Tavrin)\" beside the "
          "script")
      ->type_name("DIR");
  command_->add_flag("--json", json_, "One JSON object per script instead of the report");
  command_->add_option("SCRIPT", scripts_, "Scripts in any format that Tavrin reads")->required();
  command_->footer(
      "The four options are on unless their second name turns them off. With --pdf, a PDF\n"
      "script's scene files each get \"{file name}.pdf\" beside them.\n\n"
      "For each script that succeeds, the report that the window shows after \"Export Files\";\n"
      "the reports of several scripts are separated by an empty line. With --json, one JSON\n"
      "object per line and script instead:\n"
      "  {\"script\": ..., \"output_folder\": ..., \"group_count\": n, \"part_count\": n,\n"
      "   \"created_files\": [{\"path\": ..., \"part_count\": n, \"scene_numbers\": [...]}, ...]}\n"
      "with \"pdf_path\" in each file's object when --pdf wrote one.\n"
      "A script without scenes, or without any scene that --scenes names, fails and nothing of\n"
      "it is written; the other scripts still run.\n\n" +
      kProgramFooter);
}

bool ExportCommand::given() const {
  return command_->parsed();
}

struct ExportCommand::Export {
  ScriptSession session;
  ExportSummary summary;
};

// Throws when the script cannot be read, has no scenes, has none of the chosen ones, or cannot
// be exported; nothing is written in the first three cases.
ExportCommand::Export ExportCommand::export_script(
    const std::string& script, const std::shared_ptr<const EarlierExports>& earlier) const {
  const ScriptSession session(script);
  if (session.rows().empty()) {
    throw std::runtime_error(no_scenes_detected());
  }
  ExportRequest request{{}, output_folder_, earlier};
  if (scenes_) {
    request.chosen_rows = session.choose(*scenes_);
    if (request.chosen_rows.empty()) {
      throw std::runtime_error("no scenes selected by --scenes");
    }
  }
  ExportSummary summary = session.export_scenes(options_, request);
  return {session, std::move(summary)};
}

int ExportCommand::run(const Console& console) const {
  bool first_report = true;
  // No script's files replace those of another script given before it.
  const auto earlier = std::make_shared<EarlierExports>();
  return run_each_script(console, scripts_, [&](std::size_t index) {
    const std::string& script = scripts_[index];
    const Export done = export_script(script, earlier);
    if (index + 1 < scripts_.size()) {
      earlier->add(script, done.summary);
    }
    report_warnings(console, script, done.session.warnings());
    if (json_) {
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
  });
}

}  // namespace tavrin::cli
