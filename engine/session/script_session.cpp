#include "engine/session/script_session.h"

#include <algorithm>
#include <utility>

#include "engine/export/output_folder.h"

namespace tavrin {

ScriptSession::ScriptSession(std::filesystem::path path, const StopRequest& stop)
    : state_(read(std::move(path), stop)) {}

// The state is filled where it stays, so that what the analysis views never moves.
std::shared_ptr<const ScriptSession::State> ScriptSession::read(std::filesystem::path path,
                                                                const StopRequest& stop) {
  auto state = std::make_shared<State>();
  // Stamped before the read: a change made while it reads shows as stale afterwards.
  state->stamp = file_stamp(path);
  state->file = read_script(path, stop);
  state->found = analyze_headings(state->file.script);
  state->path = std::move(path);
  return state;
}

std::filesystem::path ScriptSession::output_folder() const {
  return own_output_folder(path());
}

bool ScriptSession::is_stale() const {
  const FileStamp now = file_stamp(state_->path);
  return now == FileStamp{} || now != state_->stamp;
}

bool ScriptSession::refresh(const StopRequest& stop) {
  if (!is_stale()) {
    return false;
  }
  state_ = read(state_->path, stop);
  return true;
}

std::vector<ScenePart> ScriptSession::parts() const {
  return cut_scene_parts(state_->file.script.text, state_->found.headings);
}

std::vector<ScenePart> ScriptSession::parts_of(std::span<const std::string> row_keys) const {
  std::vector<ScenePart> chosen = parts();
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

void ScriptSession::require_pdf() const {
  tavrin::require_pdf(sides_script());
}

SidesScript ScriptSession::sides_script() const {
  return {path(), state_->file.script, state_->file.pdf};
}

std::filesystem::path ScriptSession::sides_path(std::span<const std::string> row_keys) const {
  return default_sides_path(sides_script(), parts(), has_explicit_numbers(), row_keys);
}

SidesSummary ScriptSession::write_sides(const SidesOptions& options) const {
  return tavrin::write_sides(sides_script(), parts(), has_explicit_numbers(), options);
}

}  // namespace tavrin
