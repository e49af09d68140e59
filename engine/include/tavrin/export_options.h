#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

class EarlierExports;

// The settings of an export, which stay as they are from one export to the next until the user
// changes them: the preference store keeps them, the window and the preferences dialog have a box
// for each, and the command line a flag (kExportOptions). The values here are those of a new
// preferences file and of the command line's start.
struct ExportOptions {
  bool ignore_omitted = true, bundle_multipart = true, bundle_lettered = true, group_folders = true;
  // For a PDF script, also a PDF beside each scene file, of the same name but for ".pdf", with
  // the group's pages and the text of other scenes on them struck out.
  bool pdf_files = false;
};

// What one export is asked for beside the settings.
struct ExportRequest {
  // The keys of the scene list's rows (AnalysisRow::scene_number) whose scene parts are
  // exported, and the scene numbers of single parts exported (SceneChoice); empty exports every
  // part.
  std::vector<std::string> chosen_rows;
  // The folder that receives the files; empty for the script's own output folder, "<name>
  // (Tavrin)" beside it.
  std::filesystem::path output_folder;
  // What the earlier exports of the same command wrote: a file that would replace one of another
  // script's fails the export before anything is written. None for an export on its own.
  std::shared_ptr<const EarlierExports> earlier_exports;
  // The scene numbers, as written, of the parts among those of the chosen rows that are
  // exported: the parts that a revision colour or a comparison with an earlier draft chooses.
  // Empty exports every part of the chosen rows.
  std::vector<std::string> chosen_parts{};
  // Each file of the chosen parts whole: with the other parts of the chosen rows that the
  // bundling options put into the same file, so that a file replaced by the export holds all it
  // held.
  bool whole_files = false;
};

// Which scripts an option changes the export of; the window disables its box for the others.
enum class OptionScope { every_script, numbered_scripts, pdf_scripts };

// An export option: its key in the preferences file, which also names its box ("{key}_check"),
// its member, the label of its box in English, which the window translates, its flags on the
// command line as CLI11 takes them ("--on,!--off", the last one given winning) with their help,
// and the scripts whose export it changes.
struct ExportOptionEntry {
  std::string_view key;
  bool ExportOptions::*member;
  std::string_view label;
  std::string_view flags;
  std::string_view help;
  OptionScope scope;
};

// In the order of the stored file, of the boxes and of the command line's help.
inline constexpr std::array<ExportOptionEntry, 5> kExportOptions{{
    {"ignore_omitted", &ExportOptions::ignore_omitted, "Ignore omitted scenes",
     "--ignore-omitted,!--keep-omitted", "Leave out scenes whose heading reads OMITTED",
     OptionScope::numbered_scripts},
    {"bundle_multipart", &ExportOptions::bundle_multipart, "Bundle multi-part scenes",
     "--bundle-multipart,!--no-bundle-multipart", "Parts of a scene (12pt1/2, 12pt2/2) in one file",
     OptionScope::numbered_scripts},
    {"bundle_lettered", &ExportOptions::bundle_lettered, "Bundle lettered scenes",
     "--bundle-lettered,!--no-bundle-lettered",
     "A scene and its lettered scenes (12, 12A) in one file", OptionScope::numbered_scripts},
    {"group_folders", &ExportOptions::group_folders, "Group into folders of 10 scenes",
     "--folders,!--no-folders", "Files in folders of ten scenes (1-10, 11-20, ...)",
     OptionScope::every_script},
    // Came later than the four: files written before it do not name it, and it stays off there.
    {"pdf_files", &ExportOptions::pdf_files,
     "For a PDF script, also export each scene's pages as a PDF", "--pdf",
     "For a PDF script, also a PDF of each file's pages beside it", OptionScope::pdf_scripts},
}};

// The option's value when the preferences file does not name it, and at the command line's start:
// its value in a new ExportOptions.
constexpr bool when_absent(const ExportOptionEntry& entry) {
  return ExportOptions{}.*entry.member;
}

// Whether the option changes the export of a script, numbered or not, a PDF or not.
constexpr bool option_applies(const ExportOptionEntry& entry, bool has_explicit_numbers,
                              bool pdf_script) {
  switch (entry.scope) {
    case OptionScope::every_script:
      return true;
    case OptionScope::numbered_scripts:
      return has_explicit_numbers;
    case OptionScope::pdf_scripts:
      return pdf_script;
  }
  return true;
}

}  // namespace tavrin
