/*
 * Adds the options --scenes and --revised to a command and resolves them against a script. The
 * parse fills the caller's optionals through callbacks, where a malformed value becomes a usage
 * error; a well-formed value that matches nothing is found only later, when chosen_scenes_of or
 * revised_parts looks at the script and throws. chosen_scenes_of settles the rows first, and
 * revised_parts then narrows them to the parts with the marks.
 */
#include "cli/command_options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <stdexcept>
#include <string_view>

#include "tavrin/revisions.h"

namespace tavrin::cli {

const std::string kProgramFooter =
    "Exit status: 0 when every script succeeded, 1 when any failed, 2 for a usage error. Each\n"
    "failure is told on standard error as \"tavrin-cli: SCRIPT: DESCRIPTION\".";

// The callback holds scenes by reference and runs during the parse, so the optional must still be
// alive then.
void add_scene_choice(CLI::App& command, std::optional<ChosenScenes>& scenes) {
  command
      .add_option_function<std::string>(
          "--scenes",
          [&scenes](const std::string& list) {
            try {
              scenes.emplace(list);
            } catch (const std::invalid_argument& bad) {
              // run_command_line catches CLI11's parse errors only, so the exception is translated
              // with its reason kept.
              throw CLI::ValidationError("--scenes", bad.what());
            }
          },
          "Only these scenes, such as 12,14-20,5A (12 names 012 and 12A too, 5A itself alone)")
      ->type_name("LIST");
}

namespace {

std::string listed_colours() {
  std::string colours;
  for (const std::string_view colour : revision_colours()) {
    colours += std::string(colour) + ", ";
  }
  return colours + "...";
}

}  // namespace

void add_revised_choice(CLI::App& command, std::optional<RevisedChoice>& revised) {
  command
      .add_option_function<std::string>(
          "--revised",
          [&revised](const std::string& text) {
            if (text == "any") {
              // A choice without a colour means any colour, while an empty optional means that
              // --revised was not given.
              revised.emplace();
            } else if (std::optional<std::string> colour = revision_colour_named(text)) {
              revised.emplace(RevisedChoice{std::move(colour)});
            } else {
              throw CLI::ValidationError("--revised", "\"" + text +
                                                          "\" names no colour of revised pages (" +
                                                          listed_colours() + ") nor any");
            }
          },
          "Only the scenes that carry revision marks of this colour (Blue, Pink, 2nd Blue ...), "
          "or of any colour")
      ->type_name("COLOUR|any");
}

std::vector<std::string> revised_parts(const ScriptSession& session,
                                       const std::vector<std::string>& rows,
                                       const RevisedChoice& revised, const std::string& none) {
  // A row is chosen by its key, a single part by its scene number.
  const auto chosen = [&](std::string_view row_or_part) {
    return std::find(rows.begin(), rows.end(), row_or_part) != rows.end();
  };
  std::vector<std::string> parts;
  for (const PartRevisions& heading : session.part_revisions()) {
    // No rows means no restriction. With rows {"12"}, a part 12A in row 12 passes by its row; with
    // {"12A"}, it passes by its scene number, and a part 12 of the same row does not.
    const bool chosen_row = rows.empty() || chosen(heading.row) || chosen(heading.scene_number);
    if (chosen_row && heading.revisions.carries(revised.colour)) {
      parts.emplace_back(heading.scene_number);
    }
  }
  if (parts.empty()) {
    throw std::runtime_error(
        none + " carries " +
        (revised.colour ? *revised.colour + " revision marks" : std::string("revision marks")));
  }
  return parts;
}

ScenesTaken chosen_scenes_of(const ScriptSession& session,
                             const std::optional<ChosenScenes>& scenes,
                             const std::optional<RevisedChoice>& revised) {
  ScenesTaken choice;
  if (scenes) {
    choice.rows = session.choose(*scenes);
    if (choice.rows.empty()) {
      throw std::runtime_error("no scenes selected by --scenes");
    }
  }
  if (revised) {
    // The rows are empty here only without --scenes, because the check above has thrown otherwise;
    // revised_parts would read an empty list as every part.
    choice.parts = revised_parts(session, choice.rows, *revised,
                                 scenes ? "none of the scenes selected by --scenes" : "no scene");
  }
  return choice;
}

}  // namespace tavrin::cli
