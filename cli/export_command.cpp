/*
 * Registers the export command with CLI11 and runs it over the scripts given. Parsing fills the
 * members; run then reads the older draft once, if one was named, and hands each script to
 * export_script, whose Export carries the session, the summary and the comparison on to report.
 * The scripts share one EarlierExports, to which run adds the exports that later scripts must know
 * of, so the order of the scripts matters. Failures travel as exceptions: one in the older draft
 * ends the run before any script is exported, one in a script is left to run_each_script.
 */
#include "cli/export_command.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <exception>
#include <memory>
#include <stdexcept>
#include <unordered_set>
#include <utility>
#include <vector>

#include "cli/command_options.h"
#include "cli/export_report.h"
#include "cli/json_output.h"
#include "tavrin/earlier_exports.h"
#include "tavrin/script_session.h"

namespace tavrin::cli {

// CLI11 keeps references to json_, scripts_ and the other members bound here and writes into them
// while parsing, and the -o callback holds this. The object must therefore stay at its address
// until parsing is over, which the deleted copy operations help to keep.
ExportCommand::ExportCommand(CLI::App& program)
    : command_(program.add_subcommand("export", "Cut scripts into one text file per scene")) {
  // One option per pair of names, so that the last of the two on the command line wins.
  for (const ExportOptionEntry& option : kExportOptions) {
    command_->add_flag(std::string(option.flags), options_.*option.member,
                       std::string(option.help));
  }
  add_scene_choice(*command_, scenes_);
  add_revised_choice(*command_, revised_);
  command_
      ->add_option("--changed-since", changed_since_,
                   "Only the files of the scenes added, changed or renumbered since this older "
                   "draft, in any format")
      ->type_name("OLD");
  // The callback turns the typed string into a path. Without -o the path stays empty, which stands
  // for the script's own output folder.
  command_
      ->add_option_function<std::string>(
          "-o,--output", [this](const std::string& folder) { output_folder_ = folder; },
          "The folder that receives the files, instead of \"{script name} (Tavrin)\" beside the "
          "script")
      ->type_name("DIR");
  command_->add_flag("--json", json_, "One JSON object per script instead of the report");
  command_->add_option("SCRIPT", scripts_, "Scripts in any format that Tavrin reads")->required();
  command_->footer(
      "The four options are on unless their second name turns them off. With --pdf, a PDF\n"
      "script's scene files each get \"{file name}.pdf\" beside them.\n\n"
      "For each script that succeeds, the report that the window shows after \"Export Files\";\n"
      "the reports of several scripts are separated by an empty line. With --json, one JSON\n"
      "object per line and script instead:\n"
      "  {\"script\": ..., \"output_folder\": ..., \"group_count\": n, \"part_count\": n,\n"
      "   \"created_files\": [{\"path\": ..., \"part_count\": n, \"scene_numbers\": [...]}, ...]}\n"
      "with \"pdf_path\" in each file's object when --pdf wrote one. With --changed-since, each\n"
      "file that holds a scene added, changed or renumbered since OLD is written whole, and the\n"
      "report names the scenes left out as unchanged (in JSON \"unchanged\").\n"
      "A script without scenes, or without any scene that --scenes and --revised choose, fails\n"
      "and nothing of it is written; the other scripts still run.\n\n" +
      kProgramFooter);
}

// False until the program has parsed its command line, so ask only after that.
bool ExportCommand::given() const {
  return command_->parsed();
}

// What export_script hands to report. The session comes along because its warnings and its
// numbering mode are still needed once the export is done.
struct ExportCommand::Export {
  ScriptSession session;
  ExportSummary summary;
  // With --changed-since, what changed since the older draft; nothing is written when no scene
  // was added or changed.
  std::optional<DraftComparison> changes;
  bool written = true;
};

namespace {

// The parts that were added or changed since the older draft, the renumbered ones too, whose
// files have new names, among those chosen when any are.
std::vector<std::string> changed_parts(const DraftComparison& changes,
                                       const std::vector<std::string>& chosen) {
  // The result runs through the added, then the renumbered, then the changed scenes, not in script
  // order.
  std::vector<std::string> parts = changes.added;
  for (const RenumberedScene& scene : changes.renumbered) {
    parts.push_back(scene.to);
  }
  for (const ChangedScene& scene : changes.changed) {
    parts.push_back(scene.scene);
  }
  // An empty choice means no restriction, not that nothing is chosen. With 7A added, 8 renumbered
  // to 9 and 12 changed, the parts are 7A, 9, 12; a choice of 9, 12 and 20 leaves 9 and 12, and 20
  // is not added, as it did not change.
  if (!chosen.empty()) {
    std::erase_if(parts, [&](const std::string& part) {
      return std::find(chosen.begin(), chosen.end(), part) == chosen.end();
    });
  }
  return parts;
}

std::string listed(const std::vector<std::string>& scenes) {
  std::string list;
  for (const std::string& scene : scenes) {
    list += (list.empty() ? "" : ", ") + scene;
  }
  return list;
}

// The unchanged scenes that no file written holds: a file that holds a changed scene is written
// whole, with its unchanged ones.
std::vector<std::string> left_out(const DraftComparison& changes, const ExportSummary& summary) {
  std::unordered_set<std::string> written;
  for (const CreatedFile& file : summary.created_files) {
    written.insert(file.scene_numbers.begin(), file.scene_numbers.end());
  }
  std::vector<std::string> unchanged = changes.unchanged;
  // With 1, 2 and 3 unchanged and one file written that holds 2 and 2A, 1 and 3 remain. When no
  // file was written, all the unchanged scenes remain.
  std::erase_if(unchanged, [&](const std::string& scene) { return written.contains(scene); });
  return unchanged;
}

// What an export of the changed scenes left out, as its report ends.
std::string unwritten_report(const std::vector<std::string>& unchanged,
                             const DraftComparison& changes, const std::string& older) {
  // Starts with its own line feeds and ends without one, because it is appended to a report whose
  // last line is still open. It is empty when there is nothing to name.
  std::string report;
  if (!unchanged.empty()) {
    report += "\n\nUnchanged since " + older + ", not written: " + listed(unchanged);
  }
  if (!changes.omitted.empty()) {
    // The empty line comes once, before whichever of the two lines is first; the second follows
    // directly below.
    report += (unchanged.empty() ? "\n\n" : "\n");
    report += "Omitted since " + older + ", not written: " + listed(changes.omitted);
  }
  return report;
}

}  // namespace

// Throws when the script cannot be read, has no scenes, has none of the chosen ones, or cannot
// be exported; nothing is written in the first three cases.
ExportCommand::Export ExportCommand::export_script(
    const std::string& script, const std::shared_ptr<const EarlierExports>& earlier,
    const ScriptSession* older) const {
  const ScriptSession session(script);
  if (session.rows().empty()) {
    throw std::runtime_error(no_scenes_detected());
  }
  // Chosen before any comparison or writing, so that a choice that fits no scene fails with
  // nothing written.
  SceneChoice choice = chosen_scenes_of(session, scenes_, revised_);
  ExportRequest request{std::move(choice.rows), output_folder_, earlier, std::move(choice.parts)};
  std::optional<DraftComparison> changes;
  if (older != nullptr) {
    // The comparison narrows the choice already made with --scenes and --revised; it never widens
    // it.
    changes = session.changes_since(*older);
    request.chosen_parts = changed_parts(*changes, request.chosen_parts);
    request.whole_files = true;
    // Must return before export_scenes: an empty list of parts can also mean that no choice was
    // made, as changed_parts reads it, and here it means that nothing is left to write.
    if (request.chosen_parts.empty()) {
      ExportSummary nothing;
      // The folder is filled in even though nothing goes into it, so that the summary still names
      // the place where files would have gone.
      nothing.output_folder = output_folder_.empty() ? session.output_folder() : output_folder_;
      return {session, std::move(nothing), std::move(changes), false};
    }
  }
  ExportSummary summary = session.export_scenes(options_, request);
  // The fourth member, written, keeps its default of true.
  return {session, std::move(summary), std::move(changes)};
}

void ExportCommand::report(const Console& console, const std::string& script, const Export& done,
                           bool first_report) const {
  report_warnings(console, script, done.session.warnings());
  // Worked out after the export, since it depends on which files were created. It stays empty
  // without --changed-since, where done.changes tells that case from a comparison that left
  // nothing out.
  const std::vector<std::string> unchanged =
      done.changes ? left_out(*done.changes, done.summary) : std::vector<std::string>();
  if (json_) {
    write_export_json(console.out, script, done.summary, done.session.warnings(),
                      done.changes ? &unchanged : nullptr);
    console.out << "\n";
  } else {
    // The separating line feed goes before a report, not after it, so none trails the last one.
    // JSON objects get no empty line between them.
    console.out << (first_report ? "" : "\n")
                << (done.written ? export_report(done.summary, done.session.has_explicit_numbers())
                                 : "No scene was added or changed since " + changed_since_ +
                                       ": no file was written.")
                << (done.changes ? unwritten_report(unchanged, *done.changes, changed_since_) : "")
                << "\n";
  }
  // Flushed per script, so that the report is out before the warnings below and before the next
  // script's work begins.
  console.out << std::flush;
  for (const std::string& warning : export_warnings(done.summary)) {
    report_failure(console, script, warning);
  }
}

int ExportCommand::run(const Console& console) const {
  // Lives until the loop below has ended, because export_script gets a pointer to it for every
  // script.
  std::optional<ScriptSession> older;
  if (!changed_since_.empty()) {
    // Read once for all the scripts and before the first export, so an unreadable older draft ends
    // the command with nothing written.
    try {
      older.emplace(changed_since_);
    } catch (const std::exception& failure) {
      report_failure(console, changed_since_, failure);
      return exit_failure;
    }
  }
  bool first_report = true;
  // No script's files replace those of another script given before it.
  const auto earlier = std::make_shared<EarlierExports>();
  // When export_script throws, the rest of this body is skipped: nothing is added to earlier,
  // nothing is reported, and first_report keeps its value. The first report that succeeds thus has
  // no empty line before it, even if scripts before it failed.
  return run_each_script(console, scripts_, [&](std::size_t index) {
    const std::string& script = scripts_[index];
    const Export done = export_script(script, earlier, older ? &*older : nullptr);
    // The last script has no successor that would need to know of its files. Of three scripts, the
    // first two are added.
    if (index + 1 < scripts_.size()) {
      earlier->add(script, done.summary);
    }
    report(console, script, done, first_report);
    first_report = false;
  });
}

}  // namespace tavrin::cli
