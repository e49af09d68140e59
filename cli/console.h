#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin::cli {

constexpr int exit_success = 0;
constexpr int exit_failure = 1;  // a script could not be listed or exported
constexpr int exit_usage = 2;    // the command line itself is wrong

// Where a command writes: results to out; failures, and progress when err is a terminal, to err.
struct Console {
  std::ostream& out;
  std::ostream& err;
  bool err_is_terminal = false;
};

inline void report_failure(const Console& console, std::string_view script,
                           std::string_view description) {
  console.err << "tavrin-cli: " << script << ": " << description << "\n";
}

// Warnings change no exit status.
inline void report_warnings(const Console& console, std::string_view script,
                            const std::vector<std::string>& warnings) {
  for (const std::string& warning : warnings) {
    report_failure(console, script, "warning: " + warning);
  }
}

}  // namespace tavrin::cli
