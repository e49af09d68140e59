#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/analysis/scene_headings.h"
#include "engine/analysis/scene_parts.h"
#include "engine/export/created_files.h"
#include "engine/export/earlier_exports.h"
#include "engine/export/export_options.h"
#include "engine/files/atomic_file.h"
#include "engine/script/script_text.h"
#include "tavrin/stop_request.h"

namespace tavrin {

// Lets the caller follow a long export and stop it between two files. Both are called on the
// thread that runs the export; either may be left empty.
struct ExportProgress {
  // After each scene file, with the files written so far and the number the export will write.
  std::function<void(std::size_t written, std::size_t total)> report;
  // Before each scene file: true stops the export there, the files written so far complete and
  // no temporary file left.
  StopRequest cancelled;
  // Files are flushed to disk and renamed in batches of this many: one flush for a batch costs
  // far less than one per file, and a batch bounds what staged files hold in an export of a
  // million scenes.
  std::size_t files_per_commit = 4096;
};

// Cuts the script at the headings that its analysis lists (find_scene_headings) and nowhere
// else, in script order. The lines before the first heading belong to no part.
std::vector<ScenePart> cut_scene_parts(const ScriptText& script, bool has_explicit_numbers);

// A folder that received files of an export: the output folder ("") or a ten-scene folder in it,
// by its name there.
struct WrittenFolder {
  std::string name;
  FileIdentity identity;
};

struct ExportSummary {
  CreatedFiles created_files;
  std::size_t group_count = 0;
  std::size_t part_count = 0;
  std::filesystem::path output_folder;
  // The script whose export wrote into the output folder before this one, when that was another
  // script: "Pilot.txt" and "Pilot.fountain" share the folder "Pilot (Tavrin)", and so do
  // "ep1/Pilot.txt" and "ep2/Pilot.txt" exported into one folder. Its whole path
  // (script_identity), or for a folder that an earlier version wrote, its file name.
  std::string shared_with;
  bool cancelled = false;  // stopped before its last file (ExportProgress::cancelled)
  // Of a cancelled export: how many of the files that it did not get to write stand in the output
  // folder all the same, as an earlier export wrote them.
  std::size_t previous_file_count = 0;
  // What the options left out: the parts dropped as omitted (ignore_omitted), and the chosen rows
  // of which the script has no part.
  std::size_t omitted_part_count = 0;
  std::vector<std::string> missing_rows = {};
  // In an output folder that no export had marked as its own, the files of the same names as its
  // scene files that this export replaced (the user's own, perhaps): the first, and how many.
  // Nothing is told where the file system keeps no marks.
  std::filesystem::path first_replaced_unmarked = {};
  std::size_t replaced_unmarked_count = 0;
  std::vector<WrittenFolder> written_folders = {};  // the output folder first
};

// Cuts the script into scene parts, bundles them into groups and writes one file per group into
// the output folder beside the script. Throws an exception derived from std::exception whose
// what() names what failed.
ExportSummary split_script_by_scene(const std::filesystem::path& input_file,
                                    bool has_explicit_numbers, const ExportOptions& options);

// The same for a script that has been read already (read_script): the input file then only
// gives the output folder and the file names. The PDFs of pdf_files are made from `pdf`, the
// script's own bytes (read_printed_script), and the positions of the lines of its text, and only
// when `pdf` holds a PDF. When its pages cannot be read, nothing is written.
ExportSummary split_script_text(const std::filesystem::path& input_file, const ScriptText& script,
                                bool has_explicit_numbers, const ExportOptions& options,
                                std::string_view pdf = {}, const ExportProgress& progress = {});

// A script as the export takes it: its path, which gives the output folder and the file names,
// its text, and for a PDF script its bytes (read_printed_script).
struct ExportedScript {
  const std::filesystem::path& path;
  const ScriptText& script;
  std::string_view pdf;
};

// The same for the script's parts cut already (cut_scene_parts).
ExportSummary export_scene_parts(const ExportedScript& script, std::vector<ScenePart> parts,
                                 bool has_explicit_numbers, const ExportOptions& options,
                                 const ExportProgress& progress = {});

}  // namespace tavrin
