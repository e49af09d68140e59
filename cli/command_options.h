#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tavrin/chosen_scenes.h"
#include "tavrin/script_session.h"

namespace CLI {
class App;
}

namespace tavrin::cli {

// What the commands' help ends with: the exit status and the form of a failure.
extern const std::string kProgramFooter;

// --scenes LIST, into `scenes`: a list that ChosenScenes refuses is a usage error.
void add_scene_choice(CLI::App& command, std::optional<ChosenScenes>& scenes);

// The colour of --revised COLOUR, or nothing for --revised any.
struct RevisedChoice {
  std::optional<std::string> colour;
};

// --revised COLOUR|any, into `revised`: a text that names no colour of revised pages is a usage
// error.
void add_revised_choice(CLI::App& command, std::optional<RevisedChoice>& revised);

// The scene numbers of the parts of these rows and single parts (every part when none is given)
// that carry the revision marks chosen; throws std::runtime_error "{none} carries ... revision
// marks" when none does.
std::vector<std::string> revised_parts(const ScriptSession& session,
                                       const std::vector<std::string>& rows,
                                       const RevisedChoice& revised, const std::string& none);

// What --scenes and --revised choose of a script: the keys of the rows and the scene numbers of
// single parts (ScriptSession::choose), and the scene numbers of the parts taken among theirs;
// both empty when neither is given.
struct ScenesTaken {
  std::vector<std::string> rows, parts;
};

// Throws std::runtime_error, saying which, when they choose no scene of the script.
ScenesTaken chosen_scenes_of(const ScriptSession& session,
                             const std::optional<ChosenScenes>& scenes,
                             const std::optional<RevisedChoice>& revised);

}  // namespace tavrin::cli
