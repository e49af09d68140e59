#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

class EarlierExports;

struct ExportOptions {
  bool ignore_omitted = true, bundle_multipart = true, bundle_lettered = true, group_folders = true;
  // The keys of the scene list's rows (row_key) whose scene parts are exported; empty
  // exports every part.
  std::vector<std::string> chosen_rows;
  // For a PDF script, also a PDF beside each scene file, of the same name but for ".pdf", with
  // the group's pages and the text of other scenes on them struck out.
  bool pdf_files = false;
  // The folder that receives the files; empty for the script's own output folder, "<name>
  // (Tavrin)" beside it.
  std::filesystem::path output_folder;
  // What the earlier exports of the same command wrote: a file that would replace one of another
  // script's fails the export before anything is written. None for an export on its own.
  std::shared_ptr<const EarlierExports> earlier_exports;
};

// An option that the preferences keep: its key in the stored file, its member, and its value
// when the file does not name it.
struct ExportOptionEntry {
  std::string_view key;
  bool ExportOptions::*member;
  bool when_absent;
};

// In the order of the stored file. The options on when absent are the ones a new file holds.
inline constexpr std::array<ExportOptionEntry, 5> kExportOptionEntries{{
    {"ignore_omitted", &ExportOptions::ignore_omitted, true},
    {"bundle_multipart", &ExportOptions::bundle_multipart, true},
    {"bundle_lettered", &ExportOptions::bundle_lettered, true},
    {"group_folders", &ExportOptions::group_folders, true},
    // Came later than the four: files written before it do not name it, and it stays off there.
    {"pdf_files", &ExportOptions::pdf_files, false},
}};

}  // namespace tavrin
