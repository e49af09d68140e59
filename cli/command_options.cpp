#include "cli/command_options.h"

#include <CLI/CLI.hpp>

#include <stdexcept>

namespace tavrin::cli {

const std::string kProgramFooter =
    "Exit status: 0 when every script succeeded, 1 when any failed, 2 for a usage error. Each\n"
    "failure is told on standard error as \"tavrin-cli: SCRIPT: DESCRIPTION\".";

void add_scene_choice(CLI::App& command, std::optional<ChosenScenes>& scenes) {
  command
      .add_option_function<std::string>(
          "--scenes",
          [&scenes](const std::string& list) {
            try {
              scenes.emplace(list);
            } catch (const std::invalid_argument& bad) {
              throw CLI::ValidationError("--scenes", bad.what());
            }
          },
          "Only these scenes, such as 12,14-20,5A (12 names 012 and 12A too, 5A itself alone)")
      ->type_name("LIST");
}

}  // namespace tavrin::cli
