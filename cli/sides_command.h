#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/command_options.h"
#include "cli/console.h"
#include "tavrin/chosen_scenes.h"
#include "tavrin/script_session.h"
#include "tavrin/sides.h"

namespace CLI {
class App;
}

namespace tavrin::cli {

// What the sides hold, as the report tells it: "3 pages, scenes 12, 12A, 14".
std::string sides_contents(const SidesSummary& summary);

// tavrin-cli sides [--scenes LIST | --days FILE.csv] [--revised COLOUR|any]
// [--order given|script] [--two-up] [--header TEXT] [--stamp TEXT] [--stamp-list FILE]
// [--character NAME] [-o FILE|FOLDER] SCRIPT.pdf: writes the sides of the chosen scenes, or of
// every scene, of a PDF script in the numbering mode of its analysis, once or once for each
// recipient of the list and each shoot day of the file, and prints each path, the number of pages
// and the scene numbers taken (for a day also the length of its scenes); tells a failure on the
// error stream.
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
  ScriptSession opened() const;
  // The sides of each recipient for one choice of scenes, headed as given.
  std::vector<SidesOptions> for_each_recipient(const SidesOptions& sides,
                                               const std::vector<std::string>& recipients) const;
  SidesOptions sides_of(const ScriptSession& session) const;
  // The batch of the shoot days; a day that fails is told and left out, and `failed` set.
  std::vector<SidesOptions> days_of(const ScriptSession& session, const Console& console,
                                    bool& failed) const;

  CLI::App* command_;
  std::string script_;  // as typed
  std::optional<ChosenScenes> scenes_;
  std::optional<RevisedChoice> revised_;
  std::string order_ = "script";
  bool two_up_ = false;
  std::string header_, stamp_, stamp_list_, character_, days_;
  std::string output_;  // empty for the default name beside the script
};

}  // namespace tavrin::cli
