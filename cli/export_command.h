#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/console.h"
#include "cli/scene_selection.h"
#include "engine/export/scene_export.h"

namespace tavrin::cli {

struct ExportRequest {
  std::vector<std::string> scripts;  // as typed
  // Its chosen rows are set per script from `scenes`; its output folder, when given, receives
  // the files of every script.
  ExportOptions options;
  std::optional<SceneSelection> scenes;
  bool json = false;
};

// tavrin-cli export: analyses each script and exports it in the numbering mode of that
// analysis, as the window's "Export Files" does. Prints the window's report for each script
// that succeeds, the reports separated by an empty line, or with `json` one JSON object per
// line; tells each failure on the error stream and goes on with the next script. With several
// scripts and a terminal for errors, a progress line comes before each script. Returns the exit
// status.
int export_scripts(const ExportRequest& request, const Console& console);

}  // namespace tavrin::cli
