#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/console.h"
#include "tavrin/chosen_scenes.h"

namespace CLI {
class App;
}

namespace tavrin::cli {

// tavrin-cli breakdown [--csv|--json] [--cast] [--scenes LIST] SCRIPT...: what a breakdown lists of
// each heading of each script (tavrin/scene_facts.h), or of the chosen scenes: as a table with
// its totals, as CSV (breakdown_csv) or as JSON; with --cast, each character with the scenes they
// speak in instead. A script that cannot be read, has no scenes or none of the chosen ones fails
// on the error stream, and the next one runs.
class BreakdownCommand {
 public:
  // Adds the command and its options to the program's command line, which keeps them here.
  explicit BreakdownCommand(CLI::App& program);
  BreakdownCommand(const BreakdownCommand&) = delete;
  BreakdownCommand& operator=(const BreakdownCommand&) = delete;

  // Whether the command line named this command.
  bool given() const;
  // Returns the exit status.
  int run(const Console& console) const;

 private:
  struct Breakdown;
  Breakdown breakdown_of(const std::string& script) const;
  void write(const Console& console, const Breakdown& breakdown, bool first) const;

  CLI::App* command_;
  std::vector<std::string> scripts_;  // as typed
  std::optional<ChosenScenes> scenes_;
  bool csv_ = false, json_ = false, cast_ = false;
};

}  // namespace tavrin::cli
