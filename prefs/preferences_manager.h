#pragma once

#include <filesystem>
#include <string>

#include "tavrin/export_options.h"

namespace tavrin {

// Keeps the start values of the export options in one JSON file under the user's home folder.
// It never reports to the user: a failed load answers with the defaults, a failed save with false.
// The stored file itself is read and written through the functions of preference_mapping.h.
class PreferencesManager {
 public:
  // Creates the preference folder with any missing parents; throws
  // std::filesystem::filesystem_error when it cannot be created or no home folder is known.
  explicit PreferencesManager(std::string app_name = "Tavrin");

  const std::string& app_name() const { return app_name_; }
  const std::filesystem::path& prefs_dir() const { return prefs_dir_; }
  const std::filesystem::path& prefs_file() const { return prefs_file_; }

  // The stored options (kExportOptions).
  // Writes the default file when none exists, like load_preferences.
  ExportOptions load_options() const;

  // Stores the options in the file, keeping its other keys. "pdf_files" is written only when on
  // or already in the file, so that a file of the four options keeps its shape. False on any
  // failure, the file then unchanged.
  bool save_options(const ExportOptions& options) const;

 private:
  std::string app_name_;
  std::filesystem::path prefs_dir_;
  std::filesystem::path prefs_file_;
};

}  // namespace tavrin
