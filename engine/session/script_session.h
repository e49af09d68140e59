#pragma once

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/analysis/scene_parts.h"
#include "engine/analysis/script_analysis.h"
#include "engine/export/scene_export.h"
#include "engine/files/file_stamp.h"
#include "engine/reading/script_format.h"
#include "engine/reading/script_reading.h"
#include "engine/sides/sides_export.h"

namespace tavrin {

// A script as it was read and analysed: the rows of its scene list, its warnings, and its text,
// from which its scene parts are cut for preview, export and sides. Every question about the
// script goes through its session, so the list, the preview, the export and the sides always
// agree: the script is read once and its headings recognised once.
//
// A session is a value that is cheap to copy: copies share the read script, which never changes,
// so copies may be used on several threads at once. What it hands out (rows, parts) views the
// read script and lives as long as a copy of the session. refresh() gives this copy a new script.
class ScriptSession {
 public:
  // Reads and analyses the script. Throws EngineError when it cannot be read, and Stopped when
  // `stop` asked the reading to stop (read_script).
  explicit ScriptSession(std::filesystem::path path, const StopRequest& stop = {});

  const std::filesystem::path& path() const { return state_->path; }
  ScriptFormat format() const { return state_->file.format; }
  const ScriptAnalysis& analysis() const { return state_->found.analysis; }
  bool has_explicit_numbers() const { return analysis().has_explicit_numbers; }
  const std::vector<AnalysisRow>& rows() const { return analysis().rows; }
  const std::vector<std::string>& warnings() const { return analysis().warnings; }

  // The folder beside the script that its export writes into unless told otherwise,
  // "{script name} (Tavrin)".
  std::filesystem::path output_folder() const;

  // Whether the file on disk is no longer the one that was read: changed, replaced or gone.
  bool is_stale() const;

  // Reads and analyses the file anew when it is stale, and tells whether it did. Throws like the
  // constructor, and the session is then as it was.
  bool refresh(const StopRequest& stop = {});

  // The scene parts of the rows with these keys (row_key), in script order; every part when none
  // is given.
  std::vector<ScenePart> parts_of(std::span<const std::string> row_keys) const;

  // Writes the scene files of the script as it was read, in its numbering mode (scene_export.h).
  ExportSummary export_scenes(const ExportOptions& options, const ExportRequest& request = {},
                              const ExportProgress& progress = {}) const;

  // Throws EngineError unless the script was read as a PDF, whose pages the sides are copied
  // from.
  void require_pdf() const;

  // The file that write_sides writes for these rows when it is given no output
  // (default_sides_path). Throws EngineError when the script is not a PDF or has none of the rows.
  std::filesystem::path sides_path(std::span<const std::string> row_keys) const;

  // Writes the sides of the chosen rows of the script as it was read (sides_export.h).
  SidesSummary write_sides(const SidesOptions& options) const;

 private:
  struct State {
    std::filesystem::path path;
    FileStamp stamp;
    ScriptFile file;
    HeadingAnalysis found;  // views file.script.text, which stays where it is
  };
  static std::shared_ptr<const State> read(std::filesystem::path path, const StopRequest& stop);
  std::vector<ScenePart> parts() const;
  SidesScript sides_script() const;

  std::shared_ptr<const State> state_;
};

}  // namespace tavrin
