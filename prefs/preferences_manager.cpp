/*
 * Finds the user's home folder, builds the preference file's path below it and creates the folder
 * on construction. Loading and saving then hand the object itself to the functions of
 * preference_mapping.h, which take the path from it.
 */
#include "prefs/preferences_manager.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <utility>

#include "prefs/preference_mapping.h"

namespace tavrin {
namespace {

// An empty HOME counts as unset and falls through to the account's entry, so the path never
// becomes relative to the working folder.
std::filesystem::path home_folder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return home;
  }
  if (const passwd* account = getpwuid(getuid());
      account != nullptr && account->pw_dir != nullptr && *account->pw_dir != '\0') {
    return account->pw_dir;
  }
  throw std::filesystem::filesystem_error(
      "No home folder is known", std::make_error_code(std::errc::no_such_file_or_directory));
}

}  // namespace

// Members are initialised in the order the class declares them, and each path here is built from
// the member before it, so that order must stay.
PreferencesManager::PreferencesManager(std::string app_name)
    : app_name_(std::move(app_name)),
      prefs_dir_(home_folder() / "Library" / "Application Support" / app_name_),
      prefs_file_(prefs_dir_ / "preferences.json") {
  std::filesystem::create_directories(prefs_dir_);
}

ExportOptions PreferencesManager::load_options() const {
  return options_in(load_preferences(*this));
}

bool PreferencesManager::save_options(const ExportOptions& options) const {
  return save_preferences(*this, with_options(load_preferences(*this), options));
}

}  // namespace tavrin
