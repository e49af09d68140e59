// Loads the input as the preferences file under a scratch home folder, then saves what the load
// gave, which a second load must give back unchanged. An input that begins with a byte that no
// JSON text begins with puts something else at the file's place: 1, the rest in a file behind a
// symbolic link; 2, a FIFO; 3, a link to a FIFO; 4, a folder; 5, the rest padded with blanks to
// one byte past the size that the store reads.

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "prefs/preference_mapping.h"
#include "tests/fuzz/fuzz_target.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;

// Compares keys and their order but not the values, which the input may have changed.
bool starts_with_the_default_keys(const PreferenceMapping& loaded,
                                  const PreferenceMapping& defaults) {
  // Checked first because get_ref throws on a value that is not an object.
  if (!loaded.is_object()) {
    return false;
  }
  const auto& members = loaded.get_ref<const PreferenceMapping::object_t&>();
  const auto& default_members = defaults.get_ref<const PreferenceMapping::object_t&>();
  // The size comes first: std::equal reads as many members as there are defaults and would run
  // past the end of a shorter mapping.
  return members.size() >= default_members.size() &&
         std::equal(default_members.begin(), default_members.end(), members.begin(),
                    [](const auto& a, const auto& b) { return a.first == b.first; });
}

enum class Place {
  file = 0,
  linked_file = 1,
  fifo = 2,
  linked_fifo = 3,
  folder = 4,
  oversized = 5
};

// Puts what the input chooses at the file's place; what is no regular file's content is left out.
Place put_at_the_files_place(const fs::path& file, std::string_view input) {
  const unsigned choice = input.empty() ? 0 : static_cast<unsigned char>(input.front());
  const Place place = choice >= 1 && choice <= 5 ? static_cast<Place>(choice) : Place::file;
  const fs::path elsewhere = fuzz::scratch_folder() / "elsewhere";
  std::error_code ignored;
  fs::remove_all(file, ignored);
  fs::remove_all(elsewhere, ignored);
  const std::string_view rest = input.substr(place == Place::file ? 0 : 1);
  switch (place) {
    case Place::file:
      test::write_file(file, rest);
      break;
    case Place::linked_file:
      test::write_file(elsewhere, rest);
      fs::create_symlink(elsewhere, file);
      break;
    case Place::fifo:
      ::mkfifo(file.c_str(), 0600);
      break;
    case Place::linked_fifo:
      ::mkfifo(elsewhere.c_str(), 0600);
      fs::create_symlink(elsewhere, file);
      break;
    case Place::folder:
      fs::create_directory(file);
      break;
    case Place::oversized: {
      std::string padded(rest);
      padded.resize(std::max(padded.size(), std::size_t{1 << 20} + 1), ' ');
      test::write_file(file, padded);
      break;
    }
  }
  return place;
}

}  // namespace
}  // namespace tavrin

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavrin;
  static const bool home_set = ::setenv("HOME", fuzz::scratch_folder().c_str(), 1) == 0;
  fuzz::require(home_set, "the scratch folder becomes the home folder");
  fuzz::run_allowing_reported_failures([&] {
    const PreferencesManager store;
    const Place place = put_at_the_files_place(
        store.prefs_file(), std::string_view(reinterpret_cast<const char*>(data), size));
    const PreferenceMapping loaded = load_preferences(store);
    fuzz::require(starts_with_the_default_keys(loaded, default_preferences()),
                  "a load gives the four options first, in their order");
    const bool saved = save_preferences(store, loaded);
    if (place == Place::file || place == Place::linked_file) {
      fuzz::require(!saved || load_preferences(store) == loaded, "a saved mapping loads unchanged");
      return;
    }
    fuzz::require(loaded == default_preferences(), "what cannot be read gives the defaults");
    if (place != Place::oversized) {
      fuzz::require(!saved && !fs::is_regular_file(store.prefs_file()),
                    "what is no regular file is neither read nor replaced");
    }
  });
  return 0;
}
