/*
 * Builds named export summaries in memory, so that several wordings can be tested on the same
 * cases. Small helpers make one created file and a finished export of single-scene files; most
 * cases start from the latter and overwrite the fields that a cancelled, empty or shared-folder
 * export needs. The paths are only text, and nothing is written to disk.
 */
#pragma once

// Exports of every kind that a report tells of, for the tests of the reports as the window and
// the command line word them.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "tavrin/export_summary.h"

namespace tavrin::test {

inline CreatedFile created(const std::string& path, std::vector<std::string> scene_numbers) {
  // Braces evaluate from left to right, so the size is read before the move empties the vector:
  // {"2", "2A"} counts as 2.
  return {path, scene_numbers.size(), std::move(scene_numbers), {}};
}

// One file per scene, auto-numbered names like "Notes SC3.txt".
inline ExportSummary single_part_files(std::size_t count) {
  ExportSummary summary{{}, count, count, "/Users/editor/Scripts/Notes (Tavrin)", ""};
  for (std::size_t i = 1; i <= count; ++i) {
    const std::string number = std::to_string(i);
    summary.created_files.push_back(
        created("/Users/editor/Scripts/Notes (Tavrin)/Notes SC" + number + ".txt", {number}));
  }
  return summary;
}

struct ReportCase {
  std::string name;
  ExportSummary summary;
  // Only the auto-numbered case passes false; the others keep the default.
  bool has_explicit_numbers = true;
};

inline std::vector<ReportCase> report_cases() {
  std::vector<ReportCase> cases;
  const std::string folder = "/Users/editor/Scripts/Pilot (Tavrin)";
  cases.push_back({"completed with combined files",
                   {{created(folder + "/1-10/Pilot SC1.txt", {"1"}),
                     created(folder + "/1-10/Pilot SC2.txt", {"2", "2A"})},
                    2,
                    3,
                    folder,
                    ""}});
  cases.push_back({"auto-numbered, more files than listed", single_part_files(7), false});
  // Two files stand against 7 groups and 9 parts, so the planned counts exceed the files listed.
  for (const std::size_t previous : {0, 4}) {
    ExportSummary cancelled = single_part_files(2);
    cancelled.group_count = 7;
    cancelled.part_count = 9;
    cancelled.cancelled = true;
    cancelled.previous_file_count = previous;
    cases.push_back({"cancelled, " + std::to_string(previous) + " earlier files", cancelled});
  }
  // Pairs of omitted count and missing rows. Both counts go into the case name, which keeps the
  // four names distinct.
  const std::pair<std::size_t, std::vector<std::string>> nothing[] = {
      {0, {}}, {3, {}}, {0, {"7", "9", "12", "14A", "20", "21"}}, {1, {"9"}}};
  for (const auto& [omitted, missing] : nothing) {
    ExportSummary summary = single_part_files(0);
    summary.omitted_part_count = omitted;
    summary.missing_rows = missing;
    cases.push_back({"nothing written, " + std::to_string(omitted) + " omitted, " +
                         std::to_string(missing.size()) + " missing",
                     summary});
  }
  for (const std::size_t replaced : {1, 2}) {
    ExportSummary shared = single_part_files(1);
    shared.shared_with = "/Users/editor/Scripts/Notes.fountain";
    shared.replaced_unmarked_count = replaced;
    shared.first_replaced_unmarked = shared.output_folder / "1-10" / "Notes SC1.txt";
    cases.push_back({"shared folder, " + std::to_string(replaced) + " replaced", shared});
  }
  return cases;
}

}  // namespace tavrin::test
