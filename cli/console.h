#pragma once

#include <exception>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "tavrin/engine_error.h"
#include "tavrin/type_words.h"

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

// The failure of a script without a scene heading, which names the headings looked for.
inline std::string no_scenes_detected() {
  std::string type_words;
  for (const std::string_view word : kTypeWords) {
    type_words += (type_words.empty() ? "" : ", ") + std::string(word);
  }
  return "no scenes detected; Tavrin looks for numbered headings such as '12 INT. KITCHEN - DAY "
         "12' (also A12, 12A, 12-A, 12pt1/2), unnumbered ones in capitals such as 'INT. KITCHEN - "
         "DAY' or 'INT -- KITCHEN -- DAY' (type words " +
         type_words + "), and the headings that a Final Draft or Fountain file marks";
}

inline void report_failure(const Console& console, std::string_view script,
                           std::string_view description) {
  console.err << "tavrin-cli: " << script << ": " << description << "\n";
}

// Tells the failure after the script's name; a failure of the script itself by its reason alone,
// so that the script is named once.
inline void report_failure(const Console& console, std::string_view script,
                           const std::exception& failure) {
  const auto* engine_failure = dynamic_cast<const EngineError*>(&failure);
  const bool of_script =
      engine_failure != nullptr && engine_failure->path() == std::filesystem::path(script);
  report_failure(console, script, of_script ? engine_failure->reason() : failure.what());
}

// With several scripts and a terminal for errors, "[2/5] Episode2.fdx" before each script.
inline void show_progress(const Console& console, std::size_t index, std::size_t count,
                          std::string_view script) {
  if (count > 1 && console.err_is_terminal) {
    console.err << "[" << index + 1 << "/" << count << "] " << script << "\n" << std::flush;
  }
}

// Runs one script after another, with a progress line before each (show_progress): a script
// whose run throws is told as failed, and the next one runs. Returns exit_success when every
// script succeeded, exit_failure otherwise.
template <typename RunScript>
int run_each_script(const Console& console, const std::vector<std::string>& scripts,
                    const RunScript& run_script) {
  int status = exit_success;
  for (std::size_t index = 0; index < scripts.size(); ++index) {
    show_progress(console, index, scripts.size(), scripts[index]);
    try {
      run_script(index);
    } catch (const std::exception& failure) {
      report_failure(console, scripts[index], failure);
      status = exit_failure;
    }
  }
  return status;
}

// Warnings change no exit status.
inline void report_warnings(const Console& console, std::string_view script,
                            const std::vector<std::string>& warnings) {
  for (const std::string& warning : warnings) {
    report_failure(console, script, "warning: " + warning);
  }
}

}  // namespace tavrin::cli
