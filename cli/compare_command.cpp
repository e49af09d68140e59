/*
 * Compares two drafts of a script and prints the differences as a table or one JSON object. run
 * loads both drafts, the older first, and asks the newer for its changes since the older;
 * write_comparison_table turns the result into lines of six cells, measures them together with the
 * heading and pads them. The comparison itself also decides the exit status, so both formats
 * return the same one.
 */
#include "cli/compare_command.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <cstddef>
#include <exception>
#include <optional>
#include <string_view>
#include <vector>

#include "cli/command_options.h"
#include "cli/json_output.h"
#include "tavrin/script_session.h"
#include "tavrin/utf8.h"

namespace tavrin::cli {
namespace {

constexpr std::size_t kColumns = 6;
using Line = std::array<std::string, kColumns>;

constexpr std::array<std::string_view, kColumns> kHeadingLine = {
    "Scene", "Change", "Lines changed", "Pages before", "Pages after", "Also"};

// Empty when neither fact changed, which leaves the column Also blank in that line.
std::string changed_facts(const ChangedScene& scene) {
  if (scene.set_changed && scene.time_changed) {
    return "set and time of day changed";
  }
  return scene.set_changed ? "set changed" : scene.time_changed ? "time of day changed" : "";
}

// Cells not named in the braces are empty strings, so {scene, "added"} still makes a full line of
// six. The order of the loops is the order of the table.
std::vector<Line> lines_of(const DraftComparison& comparison) {
  std::vector<Line> lines;
  for (const std::string& scene : comparison.added) {
    lines.push_back({scene, "added"});
  }
  for (const std::string& scene : comparison.omitted) {
    lines.push_back({scene, "omitted"});
  }
  for (const std::string& scene : comparison.removed) {
    lines.push_back({scene, "removed", "", "", "", "no OMITTED heading"});
  }
  for (const RenumberedScene& scene : comparison.renumbered) {
    lines.push_back({scene.to, "renumbered", "", "", "", "was " + scene.from});
  }
  for (const ChangedScene& scene : comparison.changed) {
    lines.push_back({scene.scene, "changed", std::to_string(scene.lines_changed),
                     scene.pages_before, scene.pages_after, changed_facts(scene)});
  }
  return lines;
}

void write_line(std::ostream& out, const Line& line,
                const std::array<std::size_t, kColumns>& widths) {
  std::string text;
  for (std::size_t column = 0; column < kColumns; ++column) {
    text += line[column];
    // The widths must already cover this cell, or the unsigned subtraction would wrap. In the
    // column Scene at width 5, "12" gets 5 - 2 + 2 = 5 blanks, so that the next column starts at
    // offset 7.
    text.append(widths[column] - unicode::code_point_count(line[column]) + 2, ' ');
  }
  // Cuts the padding after the last filled cell, such as that of the four empty ones of an added
  // scene.
  text.erase(text.find_last_not_of(' ') + 1);
  out << text << "\n";
}

std::string counted(std::size_t count, std::string_view kind) {
  return std::to_string(count) + " " + std::string(kind);
}

std::string count_line(const DraftComparison& comparison) {
  // Without this case, a comparison with no changes would give an empty line, since kinds with a
  // count of 0 are skipped below.
  if (comparison.agree()) {
    return "The drafts agree: no scene added, omitted, removed, renumbered or changed.";
  }
  const std::array<std::pair<std::size_t, std::string_view>, 5> counts = {{
      {comparison.added.size(), "added"},
      {comparison.omitted.size(), "omitted"},
      {comparison.removed.size(), "removed"},
      {comparison.renumbered.size(), "renumbered"},
      {comparison.changed.size(), "changed"},
  }};
  std::string line;
  for (const auto& [count, kind] : counts) {
    if (count > 0) {
      // Two added and one changed give "2 added, 1 changed".
      line += (line.empty() ? "" : ", ") + counted(count, kind);
    }
  }
  return line;
}

}  // namespace

void write_comparison_table(std::ostream& out, const DraftComparison& comparison) {
  const std::vector<Line> lines = lines_of(comparison);
  if (!lines.empty()) {
    std::array<std::size_t, kColumns> widths{};
    Line heading;
    for (std::size_t column = 0; column < kColumns; ++column) {
      heading[column] = kHeadingLine[column];
    }
    for (const Line& line : lines) {
      for (std::size_t column = 0; column < kColumns; ++column) {
        widths[column] = std::max(widths[column], unicode::code_point_count(line[column]));
      }
    }
    for (std::size_t column = 0; column < kColumns; ++column) {
      // The headings are plain ASCII, so their size in bytes is their width. A column of empty
      // cells still gets the width of its heading, 13 for "Lines changed".
      widths[column] = std::max(widths[column], heading[column].size());
    }
    write_line(out, heading, widths);
    for (const Line& line : lines) {
      write_line(out, line, widths);
    }
    out << "\n";
  }
  out << count_line(comparison) << "\n";
}

CompareCommand::CompareCommand(CLI::App& program)
    : command_(program.add_subcommand("compare",
                                      "Tell which scenes changed between two drafts of a script")) {
  command_->add_flag("--json", json_, "One JSON object instead of the table");
  command_->add_option("OLD", older_, "The older draft, in any format that Tavrin reads")
      ->required();
  command_->add_option("NEW", newer_, "The newer draft, in any format that Tavrin reads")
      ->required();
  command_->footer(
      "Compares the drafts scene by scene, by their words, so that a PDF compares with the\n"
      "writer's Final Draft file: scenes added (with their A-numbers), omitted (an OMITTED\n"
      "heading), removed (gone without an OMITTED heading), renumbered (the same text under\n"
      "another number) and changed (with the lines changed and the length before and after).\n"
      "With --json, one object:\n"
      "  {\"added\": [...], \"omitted\": [...], \"removed\": [...], \"changed\": [{\"scene\": "
      "...,\n"
      "   \"lines_changed\": n, \"eighths_before\": n, \"eighths_after\": n}, ...],\n"
      "   \"renumbered\": [{\"from\": ..., \"to\": ...}, ...]}\n\n"
      "Exit status, as diff's: 0 when the drafts agree, 1 when they differ, 2 for a usage error\n"
      "or a draft that cannot be read. Each failure is told on standard error as\n"
      "\"tavrin-cli: SCRIPT: DESCRIPTION\".");
}

bool CompareCommand::given() const {
  return command_->parsed();
}

int CompareCommand::run(const Console& console) const {
  std::optional<ScriptSession> older, newer;
  // Both drafts go through the same steps by pointer, so that a failure is told under the name of
  // the draft that caused it. The first failure ends the run: when neither can be read, only the
  // older is reported.
  for (const auto& [draft, session] : {std::pair{&older_, &older}, std::pair{&newer_, &newer}}) {
    try {
      session->emplace(*draft);
      report_warnings(console, *draft, (*session)->warnings());
    } catch (const std::exception& failure) {
      report_failure(console, *draft, failure);
      // The status is 2 because 1 already means that the drafts differ.
      return exit_usage;
    }
  }
  // The direction matters: asking the older draft instead would swap before and after.
  const DraftComparison comparison = newer->changes_since(*older);
  if (json_) {
    write_comparison_json(console.out, comparison);
    console.out << "\n";
  } else {
    write_comparison_table(console.out, comparison);
  }
  return comparison.agree() ? exit_success : exit_failure;
}

}  // namespace tavrin::cli
