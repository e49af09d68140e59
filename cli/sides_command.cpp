/*
 * Turns a parsed command line into PDF sides and a report of them. The constructor binds the
 * options to members that the parser fills, so run comes after parsing. run opens the script,
 * builds a batch of SidesOptions from the shoot days or from one choice of scenes, once for each
 * name of a stamp list, and writes the batch in one call before it prints a path. A shoot day that
 * fails is left out of the batch, while a failure outside the days ends the command.
 */
#include "cli/sides_command.h"

#include <CLI/CLI.hpp>

#include <exception>
#include <stdexcept>
#include <utility>

#include "cli/command_options.h"
#include "tavrin/shoot_days.h"

namespace tavrin::cli {

std::string sides_contents(const SidesSummary& summary) {
  std::string contents = std::to_string(summary.page_count) +
                         (summary.page_count == 1 ? " page, scenes " : " pages, scenes ");
  for (const std::string& scene : summary.scene_numbers) {
    // The address tells the first scene, not its text, so a number that comes twice still gets its
    // comma. An empty list does not enter the loop, so front() is not called on it.
    contents += (&scene == &summary.scene_numbers.front() ? "" : ", ") + scene;
  }
  return contents;
}

SidesCommand::SidesCommand(CLI::App& program)
    : command_(
          program.add_subcommand("sides", "Copy the pages of chosen scenes from a PDF script")) {
  add_scene_choice(*command_, scenes_);
  add_revised_choice(*command_, revised_);
  command_->add_option("--order", order_, "The scenes in script order or in the order given")
      ->check(CLI::IsMember({"given", "script"}))
      ->type_name("given|script");
  command_->add_flag("--two-up", two_up_, "Two pages side by side on a landscape sheet");
  command_->add_option("--header", header_, "A text at the head of every page, such as the day")
      ->type_name("TEXT");
  command_->add_option("--stamp", stamp_, "A text stamped across every page")->type_name("TEXT");
  command_
      ->add_option("--stamp-list", stamp_list_,
                   "One sides for each name of the file (one a line), stamped with it")
      ->type_name("FILE");
  command_
      ->add_option("--character", character_,
                   "The scenes where this character speaks, their cues and speeches "
                   "highlighted")
      ->type_name("NAME");
  // excludes looks --scenes up by name and throws when the command lacks it, so add_scene_choice
  // has to come first.
  command_->add_option("--days", days_, "One sides for each shoot day: lines of day,date,scenes")
      ->type_name("FILE.csv")
      ->excludes("--scenes");
  command_
      ->add_option("-o,--output", output_,
                   "The sides' file; with --stamp-list or --days, their folder")
      ->type_name("FILE|FOLDER");
  command_->add_option("SCRIPT", script_, "A PDF script")->required();
  command_->footer(
      "The pages that hold the chosen scenes, in script order and each once (or with --order\n"
      "given in the order listed, each scene's pages with it), copied from the PDF as printed,\n"
      "with the text of other scenes on them struck out, each scene's START and END marked, and\n"
      "a header on every page: the --header text, the scenes on the page and the page's place\n"
      "(\"3 of 9\"). Without -o the sides are \"{script name} sides {first}-{last}.pdf\" beside\n"
      "the script (\"... sides day 12.pdf\" for a shoot day, then \" - {name}\" for a name of\n"
      "--stamp-list), or when a file has that name \"... (2).pdf\" and so on: only -o FILE\n"
      "replaces a file. A line of --days such as 12,Tue 14 Jan,\"14,5A,22pt1/2\" makes the sides\n"
      "of day 12, headed with the day and date; a first line day,date,scenes is skipped, and a\n"
      "day that names a scene the script lacks fails alone, with its line. Prints the path of\n"
      "each sides, then the number of pages and the scenes taken, for a day also their "
      "length.\n\n" +
      kProgramFooter);
}

bool SidesCommand::given() const {
  return command_->parsed();
}

// Throws when the script cannot be read, is not a PDF or has no scenes.
ScriptSession SidesCommand::opened() const {
  ScriptSession session(script_);
  session.require_pdf();  // before the rows, which a text file may have
  if (session.rows().empty()) {
    throw std::runtime_error(no_scenes_detected());
  }
  return session;
}

std::vector<SidesOptions> SidesCommand::for_each_recipient(
    const SidesOptions& sides, const std::vector<std::string>& recipients) const {
  // Without --stamp-list the recipients are not looked at. With it the copies differ in their
  // recipient alone: two names give two sides of the same scenes.
  if (stamp_list_.empty()) {
    return {sides};
  }
  std::vector<SidesOptions> batch;
  for (const std::string& recipient : recipients) {
    batch.push_back(sides);
    batch.back().recipient = recipient;
  }
  return batch;
}

// Throws when --scenes names a scene that the script lacks, or none of its scenes.
SidesOptions SidesCommand::sides_of(const ScriptSession& session) const {
  SidesOptions options;
  // The check on --order lets only "given" and "script" through and order_ starts as "script", so
  // anything else here means script order.
  options.order = order_ == "given" ? SidesOrder::given : SidesOrder::script;
  options.two_up = two_up_;
  options.header = header_;
  options.stamp = stamp_;
  options.character = character_;
  (stamp_list_.empty() && days_.empty() ? options.output : options.folder) = output_;
  ScenesTaken choice = chosen_scenes_of(session, scenes_, revised_);
  options.chosen_rows = std::move(choice.rows);
  options.chosen_parts = std::move(choice.parts);
  return options;
}

std::vector<SidesOptions> SidesCommand::days_of(const ScriptSession& session,
                                                const Console& console, bool& failed) const {
  const ShootDays days = read_shoot_days(days_);
  // A file with nothing but faulty lines passes this test, so that each of them is reported below.
  if (days.days.empty() && days.faults.empty()) {
    throw std::runtime_error("\"" + days_ + "\" holds no shoot day");
  }
  const auto fault = [&](std::size_t line, const std::string& reason) {
    report_failure(console, days_ + ":" + std::to_string(line), reason);
    failed = true;
  };
  for (const ShootDayFault& day : days.faults) {
    fault(day.line, day.reason);
  }
  std::vector<SidesOptions> batch;
  // Read once and outside the try below: an exception from here ends the whole command, not a
  // single day.
  const std::vector<std::string> recipients =
      stamp_list_.empty() ? std::vector<std::string>() : read_name_list(stamp_list_);
  for (const ShootDay& day : days.days) {
    try {
      SidesOptions options = sides_of(session);
      // The day's own scenes replace the rows that sides_of chose without knowing the day.
      options.chosen_rows = session.choose(ChosenScenes(day.scenes));
      if (options.chosen_rows.empty()) {
        throw std::runtime_error("no scenes selected");
      }
      // The parts have to match the replaced rows, so they are worked out again from them.
      if (revised_) {
        options.chosen_parts =
            revised_parts(session, options.chosen_rows, *revised_, "none of the day's scenes");
      }
      options.day = day.day;
      // Header "UNIT B", day 12 and date "Tue 14 Jan" give "UNIT B - DAY 12 - Tue 14 Jan"; with
      // neither header nor date it is "DAY 12".
      options.header = (header_.empty() ? "" : header_ + " - ") + "DAY " + day.day +
                       (day.date.empty() ? "" : " - " + day.date);
      const std::vector<SidesOptions> sides = for_each_recipient(options, recipients);
      // Added as the last step, so a day that threw above leaves nothing in the batch. Two days
      // and three names give six sides, day by day.
      batch.insert(batch.end(), sides.begin(), sides.end());
    } catch (const std::exception& failure) {
      fault(day.line, "day " + day.day + ": " + failure.what());
    }
  }
  return batch;
}

int SidesCommand::run(const Console& console) const {
  // Set by days_of for each line or day it leaves out: the other days are still written, but the
  // exit status is exit_failure.
  bool failed = false;
  try {
    const ScriptSession session = opened();
    std::vector<SidesOptions> batch;
    if (!days_.empty()) {
      batch = days_of(session, console, failed);
    } else {
      const std::vector<std::string> recipients =
          stamp_list_.empty() ? std::vector<std::string>() : read_name_list(stamp_list_);
      // Without this test a list with no names would make for_each_recipient return an empty
      // batch.
      if (!stamp_list_.empty() && recipients.empty()) {
        throw std::runtime_error("the stamp list \"" + stamp_list_ + "\" holds no name");
      }
      batch = for_each_recipient(sides_of(session), recipients);
    }
    const std::vector<SidesSummary> written = session.write_sides_batch(batch);
    for (std::size_t index = 0; index < written.size(); ++index) {
      // Summaries and batch are read by one index, so write_sides_batch has to return a summary
      // for each entry, in the same order.
      const SidesSummary& summary = written[index];
      console.out << summary.path.string() << "\n" << sides_contents(summary);
      if (!batch[index].day.empty()) {
        // Eight eighths make a page: 1 to 8 read "page", while 0 and 9 read "pages".
        console.out << "; day " << batch[index].day << " totals " << summary.length
                    << (summary.eighths > 0 && summary.eighths <= 8 ? " page" : " pages");
      }
      console.out << "\n";
    }
    console.out << std::flush;
  } catch (const std::exception& failure) {
    report_failure(console, script_, failure);
    return exit_failure;
  }
  return failed ? exit_failure : exit_success;
}

}  // namespace tavrin::cli
