#pragma once

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "tavrin/chosen_scenes.h"
#include "tavrin/draft_comparison.h"
#include "tavrin/export_options.h"
#include "tavrin/export_summary.h"
#include "tavrin/scene_facts.h"
#include "tavrin/scene_part.h"
#include "tavrin/script_analysis.h"
#include "tavrin/script_formats.h"
#include "tavrin/sides.h"
#include "tavrin/stop_request.h"

namespace tavrin {

struct SidesScript;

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

  const std::filesystem::path& path() const;
  ScriptFormat format() const;
  // The scene list: its rows, its numbering mode and its warnings.
  const ScriptAnalysis& analysis() const;
  bool has_explicit_numbers() const { return analysis().has_explicit_numbers; }
  const std::vector<AnalysisRow>& rows() const { return analysis().rows; }
  const std::vector<std::string>& warnings() const { return analysis().warnings; }

  // What a breakdown lists of each heading and each row: lengths, start pages, sets, times of
  // day, casts and revision marks. Worked out when asked, since only some callers need them.
  ScriptFacts facts() const;
  // Only the rows' facts (ScriptFacts::rows), for a caller that shows rows: the headings' are
  // not kept, which a script of many headings needs room for.
  std::vector<SceneFacts> row_facts() const;

  // The revision marks of each heading's part, in script order: as facts() gives them, without
  // the rest of the facts.
  std::vector<PartRevisions> part_revisions() const;

  // What changed, scene by scene, since an older draft of the script, whatever formats the two
  // were read from.
  DraftComparison changes_since(const ScriptSession& older) const;

  // The file that a breakdown of the script is offered as: "{script name} breakdown.csv" beside
  // the script.
  std::filesystem::path breakdown_path() const;
  // Writes the breakdown of every heading (breakdown_csv, tavrin/breakdown.h) to the file, whole
  // or not at all, and answers the number of headings. A link is followed to the file it names;
  // anything but a regular file there, or the script itself, is refused with EngineError.
  std::size_t write_breakdown(const std::filesystem::path& output) const;

  // The folder beside the script that its export writes into unless told otherwise,
  // "{script name} (Tavrin)".
  std::filesystem::path output_folder() const;

  // Whether the file on disk is no longer the one that was read: changed, replaced or gone.
  bool is_stale() const;

  // Reads and analyses the file anew when it is stale, and tells whether it did. Throws like the
  // constructor, and the session is then as it was.
  bool refresh(const StopRequest& stop = {});

  // What the list chooses in the script (SceneChoice::chosen), in the list's order. Throws
  // EngineError naming the numbers of the list that the script does not have ("has no scene 5B").
  std::vector<std::string> choose(const ChosenScenes& scenes) const;

  // The scene parts of the rows with these keys (AnalysisRow::scene_number), in script order;
  // every part when none is given.
  std::vector<ScenePart> parts_of(std::span<const std::string> row_keys) const;

  // Writes the scene files of the script as it was read, in its numbering mode: bundles its parts
  // into groups as the options say and writes one file per group, with the PDF of its pages
  // beside it for a PDF script with pdf_files, into the output folder or the one requested. Throws
  // an exception derived from std::exception whose what() names what failed; see the README for
  // what the export refuses and what it keeps when it fails.
  ExportSummary export_scenes(const ExportOptions& options, const ExportRequest& request = {},
                              const ExportProgress& progress = {}) const;

  // Throws EngineError unless the script was read as a PDF, whose pages the sides are copied
  // from.
  void require_pdf() const;

  // The file that write_sides writes for these rows when it is given no output: "{script name}
  // sides {first}-{last}.pdf" beside the script, the first and last scene numbers written as in
  // scene file names. Throws EngineError when the script is not a PDF or has none of the rows.
  std::filesystem::path sides_path(std::span<const std::string> row_keys) const;

  // Writes the sides of the chosen rows of the script as it was read: the pages that hold them,
  // in script order and each once or in the order given, with the text of other scenes on them
  // struck out, each scene's start and end marked, a header on every page, the character's lines
  // highlighted and the stamp across every page, as the options ask. A file named as the output
  // is replaced; without an output, the sides' name (SidesOptions) never replaces a file and
  // becomes "{name} (2).pdf", ... instead. Throws EngineError when the script is not a PDF, has
  // none of the rows (or no scene where the character speaks), a day or a recipient cannot name
  // a file, or its pages cannot be copied; nothing is written then.
  SidesSummary write_sides(const SidesOptions& options) const;

  // Writes several sides as write_sides does, all or none: every name is checked and every PDF
  // made before the first file is written. In the order of the batch.
  std::vector<SidesSummary> write_sides_batch(std::span<const SidesOptions> batch) const;

 private:
  SidesScript sides_script() const;
  struct State;
  static std::shared_ptr<const State> read(std::filesystem::path path, const StopRequest& stop);

  std::shared_ptr<const State> state_;
};

}  // namespace tavrin
