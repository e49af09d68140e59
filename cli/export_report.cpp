/*
 * Turns an ExportSummary into the text that a person reads after an export. export_report puts the
 * pieces together from top to bottom: heading and counts, the note on numbering, the warnings, the
 * sample files and the folder. The helpers read the summary and return strings, so nothing is
 * printed here and no state is kept. export_warnings can also be called by itself, and gives the
 * same sentences as the report holds.
 */
#include "cli/export_report.h"

#include <algorithm>

#include "tavrin/engine_error.h"

namespace tavrin::cli {

namespace {

std::string join(const std::vector<std::string>& texts, const std::string& separator) {
  std::string joined;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) {
      joined += separator;
    }
    joined += texts[i];
  }
  return joined;
}

// A file of one part shows its name alone. A file that holds 12 and 12A gets " (combined: 12,
// 12A)" after it.
std::string sample_line(const CreatedFile& file) {
  std::string line = "\u2022 " + file.path.filename().string();
  if (file.part_count > 1) {
    line += " (combined: " + join(file.scene_numbers, ", ") + ")";
  }
  return line + "\n";
}

// Empty without files, so that no heading stands over an empty list. With three files beyond
// kReportedFileCount, the list ends in "... and 3 more files".
std::string sample_files(const CreatedFiles& files) {
  if (files.empty()) {
    return {};
  }
  std::string text = "Sample files:\n";
  const auto shown = std::min(files.size(), kReportedFileCount);
  for (std::size_t i = 0; i < shown; ++i) {
    text += sample_line(files[i]);
  }
  if (files.size() > kReportedFileCount) {
    text += "... and " + std::to_string(files.size() - kReportedFileCount) + " more files\n";
  }
  return text;
}

// "12, 14A, 20" of at most as many as the sample files, ", ..." after them.
std::string row_list(const std::vector<std::string>& rows) {
  const std::size_t listed = std::min(rows.size(), kReportedFileCount);
  // The cast is needed because iterator arithmetic takes a signed offset; listed never exceeds the
  // size, so the range stays inside the list.
  std::string text = join({rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(listed)}, ", ");
  return rows.size() > listed ? text + ", ..." : text;
}

// Why a finished export wrote no file: what the options left out of what there was.
std::string no_file_heading(const ExportSummary& summary) {
  // Both reasons can hold at once, so that case is tested first; otherwise the heading would name
  // just one of them.
  const bool omitted = summary.omitted_part_count > 0, missing = !summary.missing_rows.empty();
  const std::string lead = "No scene file was written";
  if (omitted && missing) {
    return lead +
           ": the chosen scenes are omitted, and \"Ignore omitted scenes\" is on, or no longer in "
           "the script (" +
           row_list(summary.missing_rows) + ")";
  }
  if (omitted) {
    return lead + ": the scenes to export are all omitted, and \"Ignore omitted scenes\" is on";
  }
  if (missing) {
    return lead + ": the chosen scenes are no longer in the script (" +
           row_list(summary.missing_rows) + ")";
  }
  return lead;
}

// The heading and the counts. A cancelled export counts the files that it wrote of all, and says
// when the folder holds files of an earlier export beside them; an export that wrote no file says
// why in its heading.
std::string count_lines(const ExportSummary& summary) {
  // Returns early, so a cancelled export keeps its own heading even when it wrote no file.
  if (summary.cancelled) {
    const std::size_t written = summary.created_files.size();
    std::string text =
        "Export cancelled! The files written before it stopped are complete.\n\n"
        "Total scene files created: " +
        std::to_string(written) + " of " + std::to_string(summary.group_count) +
        "\nTotal scene parts processed: " + std::to_string(written_part_count(summary)) + "\n";
    // The second total counts what the folder holds, not what was planned. With 3 of 10 files
    // written and 5 left from before, the first line says "3 of 10" and this one "3 of 8".
    if (summary.previous_file_count > 0) {
      text += '\n';
      text += std::to_string(written) + " of " +
              std::to_string(written + summary.previous_file_count) +
              " files are from this export; the others are from the previous one\n";
    }
    return text;
  }
  const std::string heading =
      summary.created_files.empty() ? no_file_heading(summary) : "Export completed!";
  // A finished export takes both counts from the summary, whereas a cancelled one counts what was
  // really created.
  return heading + "\n\nTotal scene files created: " + std::to_string(summary.group_count) +
         "\nTotal scene parts processed: " + std::to_string(summary.part_count) + "\n";
}

std::string shared_folder_warning(const ExportSummary& summary) {
  return "Warning: the output folder also holds files exported from \"" + summary.shared_with +
         "\"; files of the same name have been replaced";
}

std::string replaced_files_warning(const ExportSummary& summary) {
  // lexically_relative compares the paths as text without looking at the disk, so both must be
  // given in the same form: it returns an empty path when one is absolute and the other relative.
  // A file directly in the folder comes out as its bare name.
  const std::string first =
      quoted(summary.first_replaced_unmarked.lexically_relative(summary.output_folder));
  // For one file the sentence reads "... stood ... and has been replaced"; for four, "4 files,
  // such as ..., stood ... and have been replaced". The count is tested again below, so the verb
  // agrees with this part.
  const std::string which = summary.replaced_unmarked_count == 1
                                ? first + " stood"
                                : std::to_string(summary.replaced_unmarked_count) +
                                      " files, such as " + first + ", stood";
  return "Warning: " + which + " in the output folder before Tavrin first wrote into it, and " +
         (summary.replaced_unmarked_count == 1 ? "has" : "have") + " been replaced";
}

}  // namespace

// Empty when there is nothing to warn of. The strings carry no line feed; the caller adds its own.
std::vector<std::string> export_warnings(const ExportSummary& summary) {
  std::vector<std::string> warnings;
  if (!summary.shared_with.empty()) {
    warnings.push_back(shared_folder_warning(summary));
  }
  if (summary.replaced_unmarked_count > 0) {
    warnings.push_back(replaced_files_warning(summary));
  }
  return warnings;
}

// The text ends with the folder and no line feed, so a caller can append further lines or close
// it.
std::string export_report(const ExportSummary& summary, bool has_explicit_numbers) {
  std::string report = count_lines(summary);
  if (!has_explicit_numbers) {
    report += "\nNote: Scenes were auto-numbered (no scene numbers detected in script)\n";
  }
  // Each warning is set off by an empty line above it, as the text so far ends in a line feed.
  for (const std::string& warning : export_warnings(summary)) {
    report += '\n';
    report += warning;
    report += '\n';
  }
  report += "\n";
  report += sample_files(summary.created_files);
  report += "\nFiles saved in:\n" + summary.output_folder.string();
  return report;
}

}  // namespace tavrin::cli
