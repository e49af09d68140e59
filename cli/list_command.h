#pragma once

#include <cstddef>
#include <string>

#include "cli/console.h"

namespace CLI {
class App;
}

namespace tavrin::cli {

// The line after the table, as the window's info line reads with every row shown:
// "Total scenes: 42", with " (auto-numbered)" after it in auto-numbering.
std::string scene_count_line(std::size_t total_rows, bool has_explicit_numbers);

// tavrin-cli list [--json] SCRIPT: the scene list of one script, as a table followed by the
// count of its rows, or as JSON. A script without scenes gives an empty list, as in the window.
class ListCommand {
 public:
  // Adds the command and its options to the program's command line, which keeps them here.
  explicit ListCommand(CLI::App& program);
  ListCommand(const ListCommand&) = delete;
  ListCommand& operator=(const ListCommand&) = delete;

  // Whether the command line named this command.
  bool given() const;
  // Returns the exit status.
  int run(const Console& console) const;

 private:
  CLI::App* command_;
  std::string script_;
  bool json_ = false;
};

}  // namespace tavrin::cli
