#pragma once

#include <ostream>
#include <string>

#include "cli/console.h"
#include "tavrin/draft_comparison.h"

namespace CLI {
class App;
}

namespace tavrin::cli {

// The comparison as a table, one line per scene and kind of change (added, omitted, removed,
// renumbered, changed, in that order, each in the order of its draft), then a line that counts
// them, or says that the drafts agree.
void write_comparison_table(std::ostream& out, const DraftComparison& comparison);

// tavrin-cli compare [--json] OLD NEW: what changed, scene by scene, from the older draft to the
// newer, whatever formats they come in. Exits as diff does: 0 when the drafts agree, 1 when they
// differ, 2 on a usage error or a draft that cannot be read.
class CompareCommand {
 public:
  // Adds the command and its options to the program's command line, which keeps them here.
  explicit CompareCommand(CLI::App& program);
  CompareCommand(const CompareCommand&) = delete;
  CompareCommand& operator=(const CompareCommand&) = delete;

  // Whether the command line named this command.
  bool given() const;
  // Returns the exit status.
  int run(const Console& console) const;

 private:
  CLI::App* command_;
  std::string older_, newer_;  // as typed
  bool json_ = false;
};

}  // namespace tavrin::cli
