#pragma once

#include <optional>
#include <string>

#include "cli/console.h"
#include "cli/scene_selection.h"

namespace tavrin::cli {

struct SidesRequest {
  std::string script;  // as typed
  std::optional<SceneSelection> scenes;
  bool two_up = false;
  std::string output;  // empty for the default name beside the script
};

// tavrin-cli sides: analyses a PDF script and writes the sides of the chosen scenes, or of every
// scene, cut in the numbering mode of that analysis. Prints the path of the sides, the number of
// their pages and the scene numbers taken; tells a failure on the error stream. Returns the exit
// status.
int cut_sides(const SidesRequest& request, const Console& console);

}  // namespace tavrin::cli
