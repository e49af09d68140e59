#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tavrin/created_files.h"
#include "tavrin/file_identity.h"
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

// The reports of an export name at most this many of its files, and of the chosen rows that it
// did not find.
inline constexpr std::size_t kReportedFileCount = 5;

// How many scene parts the files written hold: of a cancelled export, fewer than part_count.
std::size_t written_part_count(const ExportSummary& summary);

}  // namespace tavrin
