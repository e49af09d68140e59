#pragma once

#include <string>
#include <vector>

#include "cli/console.h"

namespace tavrin::cli {

// Runs tavrin-cli on its arguments, the program's name left out, and returns the exit status:
// exit_success, exit_failure when a script failed, exit_usage when the arguments are wrong.
int run_command_line(const std::vector<std::string>& arguments, const Console& console);

}  // namespace tavrin::cli
