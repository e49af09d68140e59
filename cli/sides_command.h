#pragma once

#include <optional>
#include <string>

#include "cli/console.h"
#include "tavrin/chosen_scenes.h"
#include "tavrin/sides.h"

namespace tavrin::cli {

struct SidesRequest {
  std::string script;  // as typed
  std::optional<ChosenScenes> scenes;
  bool two_up = false;
  std::string output;  // empty for the default name beside the script
};

// What the sides hold, as the report tells it: "3 pages, scenes 12, 12A, 14".
std::string sides_contents(const SidesSummary& summary);

// tavrin-cli sides: analyses a PDF script and writes the sides of the chosen scenes, or of every
// scene, cut in the numbering mode of that analysis. Prints the path of the sides, the number of
// their pages and the scene numbers taken; tells a failure on the error stream. Returns the exit
// status.
int cut_sides(const SidesRequest& request, const Console& console);

}  // namespace tavrin::cli
