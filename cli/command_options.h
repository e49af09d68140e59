#pragma once

#include <optional>
#include <string>

#include "tavrin/chosen_scenes.h"

namespace CLI {
class App;
}

namespace tavrin::cli {

// What the commands' help ends with: the exit status and the form of a failure.
extern const std::string kProgramFooter;

// --scenes LIST, into `scenes`: a list that ChosenScenes refuses is a usage error.
void add_scene_choice(CLI::App& command, std::optional<ChosenScenes>& scenes);

}  // namespace tavrin::cli
