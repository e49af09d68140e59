#pragma once

#include <string>

#include "cli/console.h"

namespace tavrin::cli {

// tavrin-cli list: the scene list of one script, as a table followed by the window's info line,
// or as JSON. A script without scenes gives an empty list, as in the window. Returns the exit
// status.
int list_scenes(const std::string& script, bool json, const Console& console);

}  // namespace tavrin::cli
