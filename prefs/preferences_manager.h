#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tavrin {

// Keys in the order of their first insertion; setting a present key changes it in place.
using PreferenceMapping = nlohmann::ordered_json;

// Whether the value stored under the key means "on": false, null, zero and empty strings, arrays
// and objects mean off, everything else on. A key that is absent counts as on.
bool counts_as_on(const PreferenceMapping& mapping, std::string_view key);

// Keeps the start values of the export options in one JSON file under the user's home folder.
// It never reports to the user: a failed load answers with the defaults, a failed save with false.
class PreferencesManager {
 public:
  // Creates the preference folder with any missing parents; throws
  // std::filesystem::filesystem_error when it cannot be created or no home folder is known.
  explicit PreferencesManager(std::string app_name = "Tavrin");

  const std::string& app_name() const { return app_name_; }
  const std::filesystem::path& prefs_dir() const { return prefs_dir_; }
  const std::filesystem::path& prefs_file() const { return prefs_file_; }
  const PreferenceMapping& defaults() const { return defaults_; }

  // Reads the file anew: the defaults overlaid with the members of the stored object. Writes the
  // default file when none exists; any unreadable or damaged file gives the defaults unchanged.
  PreferenceMapping load_preferences() const;

  // Replaces the file with the mapping's JSON form, atomically: a failed save leaves the previous
  // file as it was. A symbolic link at the file's place stays, and the file at the end of its
  // chain is replaced. The new file keeps the permissions of the old one, and a save that answers
  // true has the file on disk. Answers false on any failure, including a read-only file and a
  // mapping that has no JSON form.
  bool save_preferences(const PreferenceMapping& preferences) const;

 private:
  std::string app_name_;
  std::filesystem::path prefs_dir_;
  std::filesystem::path prefs_file_;
  PreferenceMapping defaults_;
};

}  // namespace tavrin
