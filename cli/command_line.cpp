// The command line: the program's own options, and the dispatch to its commands, each of which
// defines its own options (list_command.h, export_command.h, sides_command.h,
// breakdown_command.h).
#include "cli/command_line.h"

#include <CLI/CLI.hpp>

#include "cli/breakdown_command.h"
#include "cli/command_options.h"
#include "cli/export_command.h"
#include "cli/list_command.h"
#include "cli/sides_command.h"

namespace tavrin::cli {
namespace {

std::string usage_failure(const CLI::App*, const CLI::Error& error) {
  return "tavrin-cli: " + std::string(error.what()) + "\nRun with --help for more information.\n";
}

}  // namespace

int run_command_line(const std::vector<std::string>& arguments, const Console& console) {
  CLI::App app("Lists the scenes of shooting scripts and cuts them into one text file per scene.",
               "tavrin-cli");
  app.failure_message(usage_failure);
  app.set_version_flag("--version", std::string("tavrin-cli ") + TAVRIN_VERSION);
  // Parsing fails unless exactly one command is named, which is why the dispatch below can end
  // with export untested.
  app.require_subcommand(1);
  app.footer(kProgramFooter);
  app.get_formatter()->column_width(42);
  // The commands must be constructed before the parse, since their constructors register them with
  // app.
  const ListCommand list(app);
  const ExportCommand exported(app);
  const SidesCommand sides(app);
  const BreakdownCommand breakdown(app);

  try {
    // CLI11 takes a vector of arguments last first and consumes it: list a.fdx is passed as a.fdx,
    // list.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    app.parse(reversed);
  } catch (const CLI::ParseError& error) {
    // --help and --version arrive here too, as errors whose exit code is 0; CLI11's other codes
    // are folded into exit_usage.
    return app.exit(error, console.out, console.err) == 0 ? exit_success : exit_usage;
  }
  if (list.given()) {
    return list.run(console);
  }
  if (sides.given()) {
    return sides.run(console);
  }
  if (breakdown.given()) {
    return breakdown.run(console);
  }
  return exported.run(console);
}

}  // namespace tavrin::cli
