#include "engine/session/script_session.h"

#include <algorithm>
#include <utility>

namespace tavrin {

ScriptSession::ScriptSession(std::filesystem::path path, const StopRequest& stop)
    : state_(read(std::move(path), stop)) {}

std::shared_ptr<const ScriptSession::State> ScriptSession::read(std::filesystem::path path,
                                                                const StopRequest& stop) {
  auto state = std::make_shared<State>();
  // Stamped before the read: a change made while it reads shows as stale afterwards.
  state->stamp = file_stamp(path);
  state->printed = read_printed_script(path, stop);
  state->format = state->printed.format;
  HeadingAnalysis analysis = analyze_script_headings(state->printed.script);
  state->analysis = std::move(analysis.analysis);
  state->headings = std::move(analysis.headings);
  state->path = std::move(path);
  return state;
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

std::vector<ScenePart> ScriptSession::parts_of(std::span<const std::string> row_keys) const {
  std::vector<ScenePart> parts = cut_scene_parts(script().text, state_->headings);
  const ChosenRows chosen(row_keys, has_explicit_numbers());
  std::erase_if(parts, [&](const ScenePart& part) { return !chosen.take(part); });
  return parts;
}

ExportSummary ScriptSession::export_scenes(const ExportOptions& options,
                                           const ExportProgress& progress) const {
  return export_scene_parts({path(), script(), state_->printed.pdf},
                            cut_scene_parts(script().text, state_->headings),
                            has_explicit_numbers(), options, progress);
}

}  // namespace tavrin
