#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli/command_line.h"

namespace tavrin::cli {

// What a run of the command line gave: its exit status and what it wrote to each stream.
struct Outcome {
  int status = -1;
  std::string out, err;
};

inline Outcome run_command(const std::vector<std::string>& arguments,
                           bool err_is_terminal = false) {
  std::ostringstream out, err;
  const int status = run_command_line(arguments, {out, err, err_is_terminal});
  return {status, out.str(), err.str()};
}

}  // namespace tavrin::cli
