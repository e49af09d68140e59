/*
 * Answers questions about a script from a single reading of it: the text, the headings found in it
 * and a stamp of the file, held together behind a shared pointer to const state. The constructor
 * and refresh() both go through read(), which completes a new state before state_ points at it.
 * The other methods leave state_ alone and hand its script and headings to free functions for
 * facts, comparison, export and sides, so their results rest on the same headings. Staleness is
 * judged by comparing the stored stamp with a fresh one.
 */
#include "tavrin/script_session.h"

#include <algorithm>
#include <utility>

#include "engine/analysis/draft_comparison.h"
#include "engine/analysis/revision_facts.h"
#include "engine/analysis/scene_facts.h"
#include "engine/analysis/scene_parts.h"
#include "engine/analysis/script_analysis.h"
#include "engine/export/output_folder.h"
#include "engine/export/scene_export.h"
#include "engine/files/atomic_file.h"
#include "engine/files/file_stamp.h"
#include "engine/reading/script_reading.h"
#include "engine/script/scene_file_name.h"
#include "engine/sides/sides_file.h"
#include "tavrin/breakdown.h"
#include "tavrin/engine_error.h"

namespace tavrin {
// Copies of a session share one State, so refreshing one copy leaves the others with the reading
// they had.
struct ScriptSession::State {
  std::filesystem::path path;
  FileStamp stamp;
  ScriptFile file;
  HeadingAnalysis found;  // views file.script.text, which stays where it is
};

ScriptSession::ScriptSession(std::filesystem::path path, const StopRequest& stop)
    : state_(read(std::move(path), stop)) {}

// The state is filled where it stays, so that what the analysis views never moves.
std::shared_ptr<const ScriptSession::State> ScriptSession::read(std::filesystem::path path,
                                                                const StopRequest& stop) {
  auto state = std::make_shared<State>();
  // Stamped before the read: a change made while it reads shows as stale afterwards.
  state->stamp = file_stamp(path);
  state->file = read_script(path, stop);
  // Must come after the assignment to file, because the result views the text in its final place.
  // A short string may keep its characters inside the string object, so moving it later would
  // leave those views dangling.
  state->found = analyze_headings(state->file.script);
  // Moved last, since the stamp and the reading above still need the path.
  state->path = std::move(path);
  return state;
}

const std::filesystem::path& ScriptSession::path() const {
  return state_->path;
}

ScriptFormat ScriptSession::format() const {
  return state_->file.format;
}

const ScriptAnalysis& ScriptSession::analysis() const {
  return state_->found.analysis;
}

ScriptFacts ScriptSession::facts() const {
  return script_facts(state_->file.script, state_->found);
}

std::vector<PartRevisions> ScriptSession::part_revisions() const {
  const std::vector<SceneHeading>& headings = state_->found.headings;
  // The qualifier reaches the free function; the bare name would find this method, which hides it.
  // The result is matched to the headings by index below, so it must hold an entry for each
  // heading, in the same order.
  std::vector<RevisionFacts> revisions = tavrin::part_revisions(state_->file.script, headings);
  std::vector<PartRevisions> parts;
  parts.reserve(headings.size());
  for (std::size_t i = 0; i < headings.size(); ++i) {
    parts.push_back({headings[i].scene_number,
                     row_key(headings[i].scene_number, has_explicit_numbers()),
                     std::move(revisions[i])});
  }
  return parts;
}

DraftComparison ScriptSession::changes_since(const ScriptSession& older) const {
  const std::vector<DraftScene> before =
      draft_scenes(older.state_->file.script, older.state_->found);
  // The order of the arguments gives the direction: the older session's scenes come first, this
  // one's second.
  return compare_drafts(before, draft_scenes(state_->file.script, state_->found));
}

std::vector<SceneFacts> ScriptSession::row_facts() const {
  return tavrin::row_facts(state_->file.script, state_->found);
}

std::filesystem::path ScriptSession::breakdown_path() const {
  // For a bare file name the parent path is empty, and joining to it gives a relative name in the
  // working directory.
  return path().parent_path() / (base_name_of(path().filename().string()) + " breakdown.csv");
}

std::size_t ScriptSession::write_breakdown(const std::filesystem::path& output) const {
  const ScriptFacts all = facts();
  write_file_atomically(output, breakdown_csv(all.headings),
                        {.write_through_links = true, .protect = protected_file(path())});
  // Counts the same list that the CSV was made from, and is reached only once the write has
  // returned without throwing.
  return all.headings.size();
}

std::filesystem::path ScriptSession::output_folder() const {
  return own_output_folder(path());
}

bool ScriptSession::is_stale() const {
  const FileStamp now = file_stamp(state_->path);
  // A default stamp counts as stale by itself: if the stored stamp were default too, the
  // comparison alone would call the file unchanged.
  return now == FileStamp{} || now != state_->stamp;
}

bool ScriptSession::refresh(const StopRequest& stop) {
  if (!is_stale()) {
    return false;
  }
  // read() takes its own copy of the path, so the old state stays whole while the new one is
  // built. If it throws, the assignment never happens and the session keeps its old script. Rows
  // and other views handed out earlier belong to the old state and outlive this line only while
  // another copy of the session holds it.
  state_ = read(state_->path, stop);
  return true;
}

std::vector<std::string> ScriptSession::choose(const ChosenScenes& scenes) const {
  std::vector<std::string_view> numbers;
  numbers.reserve(state_->found.headings.size());
  for (const SceneHeading& heading : state_->found.headings) {
    numbers.push_back(heading.scene_number);
  }
  SceneChoice choice = scenes.choose(analysis(), numbers);
  // One missing number fails the whole choice, even when other scenes were found. Missing 12 and
  // 14A are reported as "has no scenes 12, 14A".
  if (!choice.missing.empty()) {
    std::string missing;
    for (const std::string& number : choice.missing) {
      missing += (missing.empty() ? "" : ", ") + number;
    }
    throw EngineError(path(),
                      (choice.missing.size() == 1 ? "has no scene " : "has no scenes ") + missing);
  }
  // The move is needed because chosen is a member of a local, which a plain return would copy.
  return std::move(choice.chosen);
}

std::vector<ScenePart> ScriptSession::parts_of(std::span<const std::string> row_keys) const {
  // Cuts at all headings first and drops unwanted parts afterwards, so the choice of rows cannot
  // change where a part ends, and the parts keep the order of the cut whatever the order of the
  // keys.
  std::vector<ScenePart> chosen = cut_scene_parts(state_->file.script.text, state_->found.headings);
  const ChosenRows rows(row_keys, has_explicit_numbers());
  std::erase_if(chosen, [&](const ScenePart& part) { return !rows.take(part.scene_number); });
  return chosen;
}

ExportSummary ScriptSession::export_scenes(const ExportOptions& options,
                                           const ExportRequest& request,
                                           const ExportProgress& progress) const {
  return tavrin::export_scenes({path(), state_->file.script, state_->file.pdf},
                               SceneCut(state_->file.script.text, state_->found.headings),
                               has_explicit_numbers(), options, request, progress);
}

SidesScript ScriptSession::sides_script() const {
  // The PDF check, the default path and the writing of sides all take this bundle, so they work on
  // the same headings and numbering mode.
  return {path(), state_->file.script, state_->file.pdf, state_->found.headings,
          has_explicit_numbers()};
}

void ScriptSession::require_pdf() const {
  tavrin::require_pdf(sides_script());
}

std::filesystem::path ScriptSession::sides_path(std::span<const std::string> row_keys) const {
  return default_sides_path(sides_script(), row_keys);
}

SidesSummary ScriptSession::write_sides(const SidesOptions& options) const {
  // Treats the options as a batch of one; front() relies on the batch giving a summary for that
  // entry.
  return tavrin::write_sides(sides_script(), {&options, 1}).front();
}

std::vector<SidesSummary> ScriptSession::write_sides_batch(
    std::span<const SidesOptions> batch) const {
  return tavrin::write_sides(sides_script(), batch);
}

}  // namespace tavrin
