/*
 * Turns an export's summary into plain text by appending section after section to one string. The
 * totals come from the summary's own counts, while the list of created files feeds only the
 * sample. No state is kept between calls, and the disk is not touched.
 */
#include "engine/export_report.h"

#include <algorithm>

namespace tavrin {

namespace {

constexpr std::size_t sample_file_count = 5;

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

std::string sample_line(const CreatedFile& file) {
  std::string line = "\u2022 " + file.path.filename().string();
  // A file holding a single part gets its name alone; the scene numbers are listed only when
  // several parts were bundled into it.
  if (file.part_count > 1) {
    line += " (combined: " + join(file.scene_numbers, ", ") + ")";
  }
  return line + "\n";
}

std::string sample_files(const std::vector<CreatedFile>& files) {
  if (files.empty()) {
    return {};
  }
  std::string text = "Sample files:\n";
  const auto shown = std::min(files.size(), sample_file_count);
  for (std::size_t i = 0; i < shown; ++i) {
    text += sample_line(files[i]);
  }
  // With 7 files, 5 are listed and the rest become "... and 2 more files"; with exactly 5 this
  // line is left out. The check also keeps the unsigned subtraction from wrapping.
  if (files.size() > sample_file_count) {
    text += "... and " + std::to_string(files.size() - sample_file_count) + " more files\n";
  }
  return text;
}

}  // namespace

// Ends without a line break, so the caller adds its own.
std::string shared_folder_warning(const ExportSummary& summary) {
  return "Warning: the output folder also holds files exported from \"" + summary.shared_with +
         "\"; files of the same name have been replaced";
}

std::string build_export_report(const ExportSummary& summary, bool has_explicit_numbers) {
  std::string report = "Export completed!\n\n";
  report += "Total scene files created: " + std::to_string(summary.group_count) + "\n";
  report += "Total scene parts processed: " + std::to_string(summary.part_count) + "\n";
  if (!has_explicit_numbers) {
    report += "\nNote: Scenes were auto-numbered (no scene numbers detected in script)\n";
  }
  if (!summary.shared_with.empty()) {
    report += "\n" + shared_folder_warning(summary) + "\n";
  }
  report += "\n";
  report += sample_files(summary.created_files);
  report += "\nFiles saved in:\n" + summary.output_folder.string();
  return report;
}

}  // namespace tavrin
