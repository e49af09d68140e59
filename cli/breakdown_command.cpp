/*
 * Lists the scene headings of scripts, or the characters who speak in them, as a table, CSV or
 * JSON. Options are bound to members when the command is constructed and filled by the parse; run
 * then takes the scripts one by one, builds a Breakdown with breakdown_of and hands it to write,
 * which picks the format. Building is finished before writing starts, so a script that fails to
 * load or to match --scenes leaves nothing on the output stream. What the scripts share is the
 * flag first, which places the CSV header and the blank lines between tables.
 */
#include "cli/breakdown_command.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <exception>
#include <stdexcept>
#include <string_view>
#include <unordered_set>

#include "cli/aligned_table.h"
#include "cli/command_options.h"
#include "cli/json_output.h"
#include "cli/scene_table.h"
#include "tavrin/breakdown.h"
#include "tavrin/script_session.h"
#include "tavrin/utf8.h"

namespace tavrin::cli {
namespace {

// A separator goes in only once some text is there, so an empty entry at the front leaves no
// trace: "" and "ANNA" give "ANNA", while "ANNA" and "" give "ANNA, " with the separator ", ".
std::string joined(const auto& texts, std::string_view separator) {
  std::string text;
  for (const auto& each : texts) {
    if (!text.empty()) {
      text += separator;
    }
    text += each;
  }
  return text;
}

// The texts of a line that are made for it, kept while its cells view them.
struct HeadingTexts {
  std::string int_ext, pages, cast, revised;
};

void write_heading_table(std::ostream& out, std::span<const HeadingFacts> headings) {
  // Filled completely before the table is written: the cells view these strings, and a vector that
  // grew in between could move them.
  std::vector<HeadingTexts> texts;
  texts.reserve(headings.size());
  bool any_revised = false;
  for (const HeadingFacts& heading : headings) {
    texts.push_back({int_ext_of(heading), marked_pages(heading.facts),
                     joined(heading.facts.cast, ", "), revised_text(heading.facts.revisions)});
    any_revised = any_revised || heading.facts.revisions.revised();
  }
  // The heading of the last column depends on the whole list, so the table can start only after
  // the loop above.
  write_aligned_table(
      out,
      std::array<std::string_view, 10>{"Scene", "I/E", "Set", "Time of day", "Pages", "Page",
                                       "Cast", "Omitted", "Row", revised_heading(any_revised)},
      headings.size(), [&](std::size_t i) {
        const HeadingFacts& heading = headings[i];
        return std::array<std::string_view, 10>{heading.scene_number, texts[i].int_ext,
                                                heading.facts.set,    heading.facts.time_of_day,
                                                texts[i].pages,       heading.facts.page,
                                                texts[i].cast,        heading.omitted ? "yes" : "",
                                                heading.row,          texts[i].revised};
      });
}

// "Total: 12 scenes, 1 omitted, 14 3/8 pages" and "Day 7, night 3, dawn or dusk 1, no time of
// day 0".
std::string totals_text(const BreakdownTotals& totals) {
  // Singular needs exactly one: 8 eighths read as a page, 4 or 12 as pages.
  return "Total: " + std::to_string(totals.scenes) +
         (totals.scenes == 1 ? " scene, " : " scenes, ") + std::to_string(totals.omitted) +
         " omitted, " + marked_total(totals.eighths, totals.estimated) +
         (totals.eighths == kEighthsPerPage ? " page\n" : " pages\n") + "Day " +
         std::to_string(totals.day) + ", night " + std::to_string(totals.night) +
         ", dawn or dusk " + std::to_string(totals.dawn_or_dusk) + ", no time of day " +
         std::to_string(totals.no_time) + "\n";
}

void write_cast_table(std::ostream& out, std::span<const CastMember> cast) {
  std::vector<std::array<std::string, 3>> texts;
  texts.reserve(cast.size());
  for (const CastMember& member : cast) {
    texts.push_back({std::to_string(member.scenes.size()),
                     marked_total(member.eighths, member.estimated), joined(member.scenes, ", ")});
  }
  write_aligned_table(
      out, std::array<std::string_view, 4>{"Character", "Scenes", "Pages", "Scene numbers"},
      cast.size(), [&](std::size_t i) {
        return std::array<std::string_view, 4>{cast[i].name, texts[i][0], texts[i][1], texts[i][2]};
      });
  // The table's buffer was flushed when write_aligned_table returned, so writing to the stream
  // directly keeps the order.
  out << "\n"
      << cast.size() << (cast.size() == 1 ? " character speaks" : " characters speak")
      << "; those who do not are not listed\n";
}

}  // namespace

// The parser writes into the members bound here, so the object must stay at its address until the
// command line has been parsed.
BreakdownCommand::BreakdownCommand(CLI::App& program)
    : command_(program.add_subcommand("breakdown",
                                      "List the length, page, set, time and cast of each scene")) {
  CLI::Option* csv = command_->add_flag("--csv", csv_, "CSV (RFC 4180) instead of the table");
  CLI::Option* json =
      command_->add_flag("--json", json_, "One JSON object per script instead of the table");
  // The exclusions leave --json with --cast as the one allowed pair of these three, which write
  // handles as a case of its own.
  csv->excludes(json);
  command_->add_flag("--cast", cast_, "Each character with the scenes they speak in")
      ->excludes(csv);
  add_scene_choice(*command_, scenes_);
  command_->add_option("SCRIPT", scripts_, "Scripts in any format that Tavrin reads")->required();
  command_->footer(
      "One line per scene heading, so 5 and 5A each have their own: the scene number, I/E, set,\n"
      "time of day, pages (the length in eighths of a page, ~ before one estimated on standard\n"
      "pages), start page, cast (those who speak, in order of first speech), whether it is\n"
      "omitted, the row of the scene list it belongs to, and in a revised script its revision\n"
      "marks (their latest colour and the lines they mark); then the totals. With --csv:\n"
      "  Scene,I/E,Set,Time of day,Pages,Eighths,Page,Cast,Omitted,Row,Revised,Revision colour,\n"
      "  Revised lines\n"
      "with the cast joined by \"; \", and with several scripts a first column Script. With\n"
      "--json, one object per line and script:\n"
      "  {\"script\": ..., \"rows\": [{\"scene\", \"int_ext\", \"omitted\", \"eighths\", "
      "\"pages\",\n"
      "   \"page\", \"set\", \"time_of_day\", \"time_inherited\", \"cast\", \"estimated\", "
      "\"revised\",\n"
      "   \"revision_colour\", \"revised_lines\", \"row\"}, ...],\n"
      "   \"totals\": {...}, \"warnings\": [...]}\n"
      "With --cast, each character who speaks, with the number of scenes, their pages and their\n"
      "scene numbers, the one in the most scenes first (--json: {\"script\", \"cast\": [...]}).\n"
      "A script without scenes, or without any that --scenes names, fails; the others still "
      "run.\n\n" +
      kProgramFooter);
}

bool BreakdownCommand::given() const {
  return command_->parsed();
}

struct BreakdownCommand::Breakdown {
  std::string script;
  ScriptSession session;
  std::vector<HeadingFacts> headings;  // view the session's script
};

// Throws when the script cannot be read, has no scenes or none of the chosen ones.
BreakdownCommand::Breakdown BreakdownCommand::breakdown_of(const std::string& script) const {
  const ScriptSession session(script);
  // Tested before --scenes is applied, so that a script without headings is told as such and not
  // as a choice that matched nothing.
  if (session.rows().empty()) {
    throw std::runtime_error(no_scenes_detected());
  }
  std::vector<HeadingFacts> headings = session.facts().headings;
  if (scenes_) {
    const std::vector<std::string> rows = scenes_->chosen_rows(session.analysis());
    // The set views the strings in rows, which must outlive it. Headings are matched by their row,
    // not their scene number, so choosing a row keeps each heading that belongs to it.
    const std::unordered_set<std::string_view> chosen(rows.begin(), rows.end());
    std::erase_if(headings,
                  [&chosen](const HeadingFacts& heading) { return !chosen.contains(heading.row); });
    if (headings.empty()) {
      throw std::runtime_error("no scenes selected by --scenes");
    }
  }
  return {script, session, std::move(headings)};
}

void BreakdownCommand::write(const Console& console, const Breakdown& breakdown, bool first) const {
  const std::vector<std::string>& warnings = breakdown.session.warnings();
  const bool several = scripts_.size() > 1;
  if (csv_) {
    // CSV holds text, and a path is bytes: as in JSON, a byte that is no UTF-8 is U+FFFD.
    const std::string script = unicode::with_invalid_utf8_replaced(breakdown.script);
    // The column Script depends on how many scripts were typed, not on how many succeed, so header
    // and lines agree even when one of two scripts fails.
    console.out << (first ? breakdown_csv_header(several) : "")
                << breakdown_csv_lines(
                       breakdown.headings,
                       several ? std::optional<std::string_view>(script) : std::nullopt);
  } else if (json_ && cast_) {
    write_cast_json(console.out, breakdown.script, cast_report(breakdown.headings), warnings);
    console.out << "\n";
  } else if (json_) {
    write_breakdown_json(console.out, breakdown.script, breakdown.headings, warnings);
    console.out << "\n";
  } else {
    console.out << (first ? "" : "\n") << (several ? breakdown.script + "\n" : "");
    if (cast_) {
      write_cast_table(console.out, cast_report(breakdown.headings));
    } else {
      write_heading_table(console.out, breakdown.headings);
      // The totals count the headings left after --scenes, not the whole script.
      console.out << "\n" << totals_text(breakdown_totals(breakdown.headings));
    }
  }
  // Flushed per script so that its result is handed on before the next one's progress or warnings
  // go to the error stream.
  console.out << std::flush;
}

int BreakdownCommand::run(const Console& console) const {
  bool first = true;
  return run_each_script(console, scripts_, [&](std::size_t index) {
    const Breakdown breakdown = breakdown_of(scripts_[index]);
    report_warnings(console, breakdown.script, breakdown.session.warnings());
    write(console, breakdown, first);
    // Reached only when the steps above did not throw: if the first script fails to load, the next
    // one still prints the CSV header and gets no blank line before it.
    first = false;
  });
}

}  // namespace tavrin::cli
