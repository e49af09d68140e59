#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/console.h"
#include "tavrin/chosen_scenes.h"
#include "tavrin/export_options.h"

namespace tavrin::cli {

struct ExportCommand {
  std::vector<std::string> scripts;  // as typed
  ExportOptions options;
  // When given, the folder that receives the files of every script.
  std::filesystem::path output_folder;
  std::optional<ChosenScenes> scenes;
  bool json = false;
};

// tavrin-cli export: analyses each script and exports it in the numbering mode of that
// analysis, as the window's "Export Files" does. Prints the window's report for each script
// that succeeds, the reports separated by an empty line, or with `json` one JSON object per
// line; tells each failure on the error stream and goes on with the next script. With several
// scripts and a terminal for errors, a progress line comes before each script. Returns the exit
// status.
int export_scripts(const ExportCommand& command, const Console& console);

}  // namespace tavrin::cli
