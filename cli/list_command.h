#pragma once

#include <cstddef>
#include <string>

#include "cli/console.h"

namespace tavrin::cli {

// The line after the table, as the window's info line reads with every row shown:
// "Total scenes: 42", with " (auto-numbered)" after it in auto-numbering.
std::string scene_count_line(std::size_t total_rows, bool has_explicit_numbers);

// tavrin-cli list: the scene list of one script, as a table followed by the window's info line,
// or as JSON. A script without scenes gives an empty list, as in the window. Returns the exit
// status.
int list_scenes(const std::string& script, bool json, const Console& console);

}  // namespace tavrin::cli
