#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/command_options.h"
#include "cli/console.h"
#include "tavrin/chosen_scenes.h"
#include "tavrin/earlier_exports.h"
#include "tavrin/export_options.h"
#include "tavrin/script_session.h"

namespace CLI {
class App;
}

namespace tavrin::cli {

// tavrin-cli export [OPTIONS] SCRIPT...: analyses each script and exports it in the numbering mode
// of that analysis, as the window's "Export Files" does. Prints the window's report for each
// script that succeeds, the reports separated by an empty line, or with --json one JSON object per
// line; tells each failure on the error stream and goes on with the next script. With several
// scripts and a terminal for errors, a progress line comes before each script.
class ExportCommand {
 public:
  // Adds the command and its options to the program's command line, which keeps them here: the
  // export options of kExportOptions, --scenes, --revised, --changed-since, -o, --json and the
  // scripts.
  explicit ExportCommand(CLI::App& program);
  ExportCommand(const ExportCommand&) = delete;
  ExportCommand& operator=(const ExportCommand&) = delete;

  // Whether the command line named this command.
  bool given() const;
  // Returns the exit status.
  int run(const Console& console) const;

 private:
  struct Export;
  Export export_script(const std::string& script,
                       const std::shared_ptr<const EarlierExports>& earlier,
                       const ScriptSession* older) const;
  void report(const Console& console, const std::string& script, const Export& done,
              bool first_report) const;

  CLI::App* command_;
  std::vector<std::string> scripts_;  // as typed
  ExportOptions options_;
  // When given, the folder that receives the files of every script.
  std::filesystem::path output_folder_;
  std::optional<ChosenScenes> scenes_;
  std::optional<RevisedChoice> revised_;
  std::string changed_since_;  // the older draft as typed; empty when not given
  bool json_ = false;
};

}  // namespace tavrin::cli
