#pragma once

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/analysis/script_analysis.h"
#include "engine/export/scene_export.h"
#include "engine/files/file_stamp.h"
#include "engine/reading/script_format.h"
#include "engine/reading/script_reading.h"

namespace tavrin {

// A script as it was read and analysed: the rows of its scene list, its warnings, and its text,
// from which its scene parts are cut for preview and export. Every question about the script goes
// through its session, so the list, the preview and the export always agree.
//
// A session is a value that is cheap to copy: copies share the read script, which never changes,
// so copies may be used on several threads at once. refresh() gives this copy a new script.
class ScriptSession {
 public:
  // Reads and analyses the script. Throws EngineError when it cannot be read, and Stopped when
  // `stop` asked the reading to stop (read_printed_script).
  explicit ScriptSession(std::filesystem::path path, const StopRequest& stop = {});

  const std::filesystem::path& path() const { return state_->path; }
  ScriptFormat format() const { return state_->format; }
  const ScriptAnalysis& analysis() const { return state_->analysis; }
  bool has_explicit_numbers() const { return state_->analysis.has_explicit_numbers; }
  const std::vector<AnalysisRow>& rows() const { return state_->analysis.rows; }
  const std::vector<std::string>& warnings() const { return state_->analysis.warnings; }
  const ScriptText& script() const { return state_->printed.script; }
  // The script as read, with a PDF's own bytes for copying its pages.
  const PrintedScript& printed() const { return state_->printed; }

  // Whether the file on disk is no longer the one that was read: changed, replaced or gone.
  bool is_stale() const;

  // Reads and analyses the file anew when it is stale, and tells whether it did. Throws like the
  // constructor, and the session is then as it was.
  bool refresh(const StopRequest& stop = {});

  // The scene parts of the rows with these keys (row_key), in script order; every part when
  // none is given. The parts view the session's text, which lives as long as a copy of it.
  std::vector<ScenePart> parts_of(std::span<const std::string> row_keys) const;

  // Writes the scene files of the script as it was read, in its numbering mode (scene_export.h).
  ExportSummary export_scenes(const ExportOptions& options,
                              const ExportProgress& progress = {}) const;

 private:
  struct State {
    std::filesystem::path path;
    FileStamp stamp;
    ScriptFormat format = ScriptFormat::text;
    PrintedScript printed;
    ScriptAnalysis analysis;
    std::vector<SceneHeading> headings;  // of the analysis, views into the text: the cuts
  };
  static std::shared_ptr<const State> read(std::filesystem::path path, const StopRequest& stop);

  std::shared_ptr<const State> state_;
};

}  // namespace tavrin
