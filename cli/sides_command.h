#pragma once

#include <optional>
#include <string>

#include "cli/command_options.h"
#include "cli/console.h"
#include "tavrin/chosen_scenes.h"
#include "tavrin/sides.h"

namespace CLI {
class App;
}

namespace tavrin::cli {

// What the sides hold, as the report tells it: "3 pages, scenes 12, 12A, 14".
std::string sides_contents(const SidesSummary& summary);

// tavrin-cli sides [--scenes LIST] [--revised COLOUR|any] [--two-up] [-o FILE] SCRIPT.pdf: writes
// the sides of the chosen scenes, or of every scene, of a PDF script in the numbering mode of its
// analysis, and prints their path, the number of their pages and the scene numbers taken; tells a
// failure on the error stream.
class SidesCommand {
 public:
  // Adds the command and its options to the program's command line, which keeps them here.
  explicit SidesCommand(CLI::App& program);
  SidesCommand(const SidesCommand&) = delete;
  SidesCommand& operator=(const SidesCommand&) = delete;

  // Whether the command line named this command.
  bool given() const;
  // Returns the exit status.
  int run(const Console& console) const;

 private:
  SidesSummary sides() const;

  CLI::App* command_;
  std::string script_;  // as typed
  std::optional<ChosenScenes> scenes_;
  std::optional<RevisedChoice> revised_;
  bool two_up_ = false;
  std::string output_;  // empty for the default name beside the script
};

}  // namespace tavrin::cli
