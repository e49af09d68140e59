#include "cli/sides_command.h"

#include <CLI/CLI.hpp>

#include <exception>
#include <stdexcept>

#include "cli/command_options.h"
#include "tavrin/script_session.h"

namespace tavrin::cli {

std::string sides_contents(const SidesSummary& summary) {
  std::string contents = std::to_string(summary.page_count) +
                         (summary.page_count == 1 ? " page, scenes " : " pages, scenes ");
  for (const std::string& scene : summary.scene_numbers) {
    contents += (&scene == &summary.scene_numbers.front() ? "" : ", ") + scene;
  }
  return contents;
}

SidesCommand::SidesCommand(CLI::App& program)
    : command_(
          program.add_subcommand("sides", "Copy the pages of chosen scenes from a PDF script")) {
  add_scene_choice(*command_, scenes_);
  command_->add_flag("--two-up", two_up_, "Two pages side by side on a landscape sheet");
  command_->add_option("-o,--output", output_, "The sides' file")->type_name("FILE");
  command_->add_option("SCRIPT", script_, "A PDF script")->required();
  command_->footer(
      "The pages that hold the chosen scenes, in script order and each once, copied from the PDF\n"
      "as printed, with the text of other scenes on them struck out. Without -o the sides are\n"
      "\"{script name} sides {first}-{last}.pdf\" beside the script, or when a file has that name\n"
      "\"... (2).pdf\" and so on: only -o replaces a file. Prints the path of the sides, then the\n"
      "number of pages and the scenes taken.\n\n" +
      kProgramFooter);
}

bool SidesCommand::given() const {
  return command_->parsed();
}

// Throws when the script cannot be read, is not a PDF, has no scenes, has none of the chosen ones
// or its pages cannot be copied; nothing is written then.
SidesSummary SidesCommand::sides() const {
  const ScriptSession session(script_);
  session.require_pdf();  // before the rows, which a text file may have
  if (session.rows().empty()) {
    throw std::runtime_error(no_scenes_detected());
  }
  SidesOptions options;
  options.two_up = two_up_;
  options.output = output_;
  if (scenes_) {
    options.chosen_rows = session.choose(*scenes_);
    if (options.chosen_rows.empty()) {
      throw std::runtime_error("no scenes selected by --scenes");
    }
  }
  return session.write_sides(options);
}

int SidesCommand::run(const Console& console) const {
  try {
    const SidesSummary summary = sides();
    console.out << summary.path.string() << "\n" << sides_contents(summary) << "\n" << std::flush;
    return exit_success;
  } catch (const std::exception& failure) {
    report_failure(console, script_, failure);
    return exit_failure;
  }
}

}  // namespace tavrin::cli
