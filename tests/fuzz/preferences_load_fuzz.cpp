// Loads the input as the preferences file under a scratch home folder, then saves what the load
// gave, which a second load must give back unchanged.

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "prefs/preference_mapping.h"
#include "tests/fuzz/fuzz_target.h"

namespace tavrin {
namespace {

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

}  // namespace
}  // namespace tavrin

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavrin;
  // Static, so HOME is set once per process, at the first input and before any store is
  // constructed.
  static const bool home_set = ::setenv("HOME", fuzz::scratch_folder().c_str(), 1) == 0;
  fuzz::require(home_set, "the scratch folder becomes the home folder");
  fuzz::run_allowing_reported_failures([&] {
    const PreferencesManager store;
    test::write_file(store.prefs_file(),
                     std::string_view(reinterpret_cast<const char*>(data), size));
    const PreferenceMapping loaded = load_preferences(store);
    fuzz::require(starts_with_the_default_keys(loaded, default_preferences()),
                  "a load gives the four options first, in their order");
    // A save may refuse a mapping that loaded, such as a very deeply nested one, so the second
    // load is compared only after a save that succeeded.
    if (save_preferences(store, loaded)) {
      fuzz::require(load_preferences(store) == loaded, "a saved mapping loads unchanged");
    }
  });
  return 0;
}
