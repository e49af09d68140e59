/*
 * Exercises the storing of export preferences as a JSON file under HOME: what a load gives, what a
 * save writes, and what both leave untouched when the file or its place is unusable. The fixture
 * points HOME at an empty folder before a test body builds its PreferencesManager, which derives
 * its paths from there. load_preferences and save_preferences handle the whole mapping, while
 * load_options and save_options carry the same file to and from ExportOptions. Many tests compare
 * the file's bytes or the folder's names after a call, so a silent rewrite or a leftover temporary
 * file shows up too.
 */
#include "prefs/preference_mapping.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/sync_recorder.h"
#include "tests/support/test_files.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;

// The exact bytes of a default file: two-space indent, the keys in the defaults' order and no
// newline at the end. The fifth option, pdf_files, is off by default and has no line here.
constexpr std::string_view kDefaultFile =
    "{\n"
    "  \"ignore_omitted\": true,\n"
    "  \"bundle_multipart\": true,\n"
    "  \"bundle_lettered\": true,\n"
    "  \"group_folders\": true\n"
    "}";

using test::names_in;
using test::read_file;
using test::write_file;

// Points HOME at a fresh temporary folder for the length of each test.
class PreferenceStoreTest : public ::testing::Test {
 protected:
  // The old value is copied before setenv, because the pointer that getenv returns may no longer
  // be valid once the variable changes.
  void SetUp() override {
    if (const char* home = std::getenv("HOME")) {
      saved_home_ = home;
    }
    setenv("HOME", home_.c_str(), 1);
  }

  // Runs before the fixture's members are destroyed, so HOME no longer names the temporary folder
  // when temporary_ goes away.
  void TearDown() override {
    if (saved_home_) {
      setenv("HOME", saved_home_->c_str(), 1);
    } else {
      unsetenv("HOME");
    }
  }

  // Has to be declared before home_, whose initializer reads its path; members are initialized in
  // the order of their declaration.
  test::TemporaryFolder temporary_{"tavrin-prefs"};
  const fs::path home_ = temporary_.path();

 private:
  // Empty when HOME was not set at all, which TearDown restores by unsetting it; a HOME set to an
  // empty string is kept as a value.
  std::optional<std::string> saved_home_;
};

TEST_F(PreferenceStoreTest, ConstructorCreatesTheFolderChainUnderHome) {
  const PreferencesManager store;
  EXPECT_EQ(store.app_name(), "Tavrin");
  EXPECT_EQ(store.prefs_dir(), home_ / "Library" / "Application Support" / "Tavrin");
  EXPECT_EQ(store.prefs_file(), store.prefs_dir() / "preferences.json");
  EXPECT_TRUE(fs::is_directory(store.prefs_dir()));
  EXPECT_TRUE(names_in(store.prefs_dir()).empty()) << "the constructor writes no file";

  const PreferencesManager again;  // an existing folder is fine
  const PreferencesManager other("Other");
  EXPECT_EQ(other.prefs_dir(), home_ / "Library" / "Application Support" / "Other");
  EXPECT_TRUE(fs::is_directory(other.prefs_dir()));
}

// Each round clears Library and rebuilds just the folders above the blocked name, so the plain
// file is the one obstacle. This covers a failure at each of the three levels that the constructor
// creates.
TEST_F(PreferenceStoreTest, ConstructorFailsWhenAFileStandsWhereAFolderBelongs) {
  for (const char* blocked :
       {"Library", "Library/Application Support", "Library/Application Support/Tavrin"}) {
    SCOPED_TRACE(blocked);
    fs::remove_all(home_ / "Library");
    fs::create_directories((home_ / blocked).parent_path());
    write_file(home_ / blocked, "x");
    EXPECT_THROW(PreferencesManager(), fs::filesystem_error);
  }
}

TEST_F(PreferenceStoreTest, FirstLoadWritesTheDefaultFile) {
  const PreferencesManager store;
  const PreferenceMapping loaded = load_preferences(store);

  EXPECT_EQ(loaded, default_preferences());
  // The dump pins the order of the keys as well as their values, since the defaults are not in
  // alphabetical order.
  EXPECT_EQ(loaded.dump(), R"({"ignore_omitted":true,"bundle_multipart":true,)"
                           R"("bundle_lettered":true,"group_folders":true})");
  EXPECT_EQ(read_file(store.prefs_file()), kDefaultFile);
  EXPECT_EQ(kDefaultFile.size(), 108u);

  // With other content in place first, the match below shows that an explicit save of the defaults
  // writes the same bytes as the first load did.
  write_file(store.prefs_file(), "{}");
  EXPECT_TRUE(save_preferences(store, default_preferences()));
  EXPECT_EQ(read_file(store.prefs_file()), kDefaultFile);
}

TEST_F(PreferenceStoreTest, SaveWritesTheLayoutAndLoadReadsItBack) {
  struct Case {
    PreferenceMapping mapping;
    std::string_view file;
  };
  // Empty arrays and objects stay on one line while filled ones take a line per element. Text
  // beyond ASCII is written as escapes, and a character above U+FFFF as a surrogate pair: U+1F3AC
  // less 0x10000 is 0xF3AC, whose upper and lower ten bits give d83c and dfac.
  const std::vector<Case> cases = {
      {PreferenceMapping::object(), "{}"},
      {{{"list", PreferenceMapping::array()}, {"map", PreferenceMapping::object()}},
       "{\n  \"list\": [],\n  \"map\": {}\n}"},
      {{{"a", {1, {{"b", nullptr}}, PreferenceMapping::array({false})}}},
       "{\n  \"a\": [\n    1,\n    {\n      \"b\": null\n    },\n    [\n      false\n    ]\n  "
       "]\n}"},
      {{{"n", -3}, {"x", 0.5}, {"s", "say \"hi\"\n"}},
       "{\n  \"n\": -3,\n  \"x\": 0.5,\n  \"s\": \"say \\\"hi\\\"\\n\"\n}"},
      {{{"caf\u00e9", "\u00c9t\u00e9 \u2192 \U0001F3AC"}},
       "{\n  \"caf\\u00e9\": \"\\u00c9t\\u00e9 \\u2192 \\ud83c\\udfac\"\n}"},
  };
  const PreferencesManager store;
  for (const Case& test : cases) {
    SCOPED_TRACE(test.file);
    ASSERT_TRUE(save_preferences(store, test.mapping));
    EXPECT_EQ(read_file(store.prefs_file()), test.file);

    // A save writes just the members it is given, and the load adds the missing defaults. The
    // empty mapping is thus stored as "{}" but loads with four members, so the expected value is
    // the defaults updated with the saved members.
    PreferenceMapping expected = default_preferences();
    expected.update(test.mapping);
    EXPECT_EQ(load_preferences(store), expected);
  }
}

TEST_F(PreferenceStoreTest, ValueRuleTellsOnFromOff) {
  struct Case {
    const char* json;
    bool on;
  };
  // Off are false, null, a number equal to zero (-0.0 included) and an empty string, array or
  // object. Content is not interpreted: the string "false" and the array [false] are on because
  // they are not empty.
  const std::vector<Case> cases = {
      {"false", false},         {"null", false},  {"0", false},    {"-0.0", false},
      {"0.0", false},           {"\"\"", false},  {"[]", false},   {"{}", false},
      {"true", true},           {"1", true},      {"-1", true},    {"0.5", true},
      {"\"false\"", true},      {"\"no\"", true}, {"\"0\"", true}, {"[false]", true},
      {"{\"a\": false}", true},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.json);
    const PreferenceMapping mapping = {{"ignore_omitted", PreferenceMapping::parse(test.json)}};
    EXPECT_EQ(counts_as_on(mapping, "ignore_omitted"), test.on);
  }
  // Absence differs from null: a stored null turns ignore_omitted off, while a missing key leaves
  // it on, whether the mapping is empty or holds other keys.
  EXPECT_TRUE(counts_as_on(PreferenceMapping::object(), "ignore_omitted")) << "absent key";
  EXPECT_TRUE(counts_as_on({{"group_folders", false}}, "ignore_omitted")) << "absent key";
}

TEST_F(PreferenceStoreTest, LoadSetsStoredMembersOntoTheDefaults) {
  struct Case {
    std::string_view file;
    std::string_view loaded;
  };
  // The defaults keep their places at the front and the extra keys follow in file order. Values
  // are taken as stored, so "no" and null are not turned into booleans. Of a repeated key the last
  // value wins at the first position: a is 1, then b is 2, then a is 3, which loads as a 3 before
  // b 2.
  const std::vector<Case> cases = {
      {R"({"group_folders": false})",
       R"({"ignore_omitted":true,"bundle_multipart":true,"bundle_lettered":true,)"
       R"("group_folders":false})"},
      {R"({"ignore_omitted": true, "bundle_multipart": true, "bundle_lettered": true,)"
       R"( "group_folders": true, "zoom": 2})",
       R"({"ignore_omitted":true,"bundle_multipart":true,"bundle_lettered":true,)"
       R"("group_folders":true,"zoom":2})"},
      {R"({"zoom": 2, "group_folders": "no", "bundle_multipart": null})",
       R"({"ignore_omitted":true,"bundle_multipart":null,"bundle_lettered":true,)"
       R"("group_folders":"no","zoom":2})"},
      {R"({"a": 1, "ignore_omitted": 0, "b": 2, "a": 3, "ignore_omitted": []})",
       R"({"ignore_omitted":[],"bundle_multipart":true,"bundle_lettered":true,)"
       R"("group_folders":true,"a":3,"b":2})"},
      {" \t\r\n{}\r\n ", R"({"ignore_omitted":true,"bundle_multipart":true,"bundle_lettered":true,)"
                         R"("group_folders":true})"},
  };
  const PreferencesManager store;
  for (const Case& test : cases) {
    SCOPED_TRACE(test.file);
    write_file(store.prefs_file(), test.file);
    EXPECT_EQ(load_preferences(store).dump(), test.loaded);
    EXPECT_EQ(read_file(store.prefs_file()), test.file) << "a load never rewrites the file";
  }
}

// The five options as a tuple, in the table's order, for comparing whole option sets.
std::vector<bool> flags_of(const ExportOptions& options) {
  std::vector<bool> flags;
  for (const ExportOptionEntry& entry : kExportOptions) {
    // The table holds pointers to members, so the position of a flag follows kExportOptions and
    // not the order of the fields in ExportOptions.
    flags.push_back(options.*entry.member);
  }
  return flags;
}

// The inverse of flags_of: flag i goes to the member in row i of the table. The list must not be
// longer than kExportOptions, as the index is not checked; a shorter one leaves the remaining
// options at their defaults.
ExportOptions options_with(const std::vector<bool>& flags) {
  ExportOptions options;
  for (std::size_t i = 0; i < flags.size(); ++i) {
    options.*kExportOptions[i].member = flags[i];
  }
  return options;
}

TEST_F(PreferenceStoreTest, LoadOptionsReadsEachKeyByTheValueRule) {
  struct Case {
    std::string_view file;
    std::vector<bool> options;  // ignore_omitted, multipart, lettered, group_folders, pdf_files
  };
  // A file that cannot be parsed gives the same options as an empty object, with pdf_files off.
  // The string "false" turns pdf_files on and an empty array turns it off, by the same rule that
  // counts_as_on follows.
  const std::vector<Case> cases = {
      {"{}", {true, true, true, true, false}},
      {"damaged", {true, true, true, true, false}},
      {R"({"group_folders": false, "pdf_files": true})", {true, true, true, false, true}},
      {R"({"ignore_omitted": 0, "bundle_multipart": null, "bundle_lettered": "",)"
       R"( "pdf_files": "false"})",
       {false, false, false, true, true}},
      {R"({"pdf_files": [], "bundle_lettered": [false]})", {true, true, true, true, false}},
  };
  const PreferencesManager store;
  for (const Case& test : cases) {
    SCOPED_TRACE(test.file);
    write_file(store.prefs_file(), test.file);
    const ExportOptions loaded = store.load_options();
    EXPECT_EQ(flags_of(loaded), test.options);
    EXPECT_EQ(read_file(store.prefs_file()), test.file);
  }
  // With no file in place, load_options writes the default file just as load_preferences does, and
  // pdf_files is off although the file does not mention it.
  fs::remove(store.prefs_file());
  EXPECT_EQ(flags_of(store.load_options()), (std::vector<bool>{true, true, true, true, false}));
  EXPECT_EQ(read_file(store.prefs_file()), kDefaultFile);
}

TEST_F(PreferenceStoreTest, SaveOptionsKeepsTheOtherKeysAndTheFilesShape) {
  struct Case {
    // An empty text here stands for no file at all, not for an empty file.
    std::string_view before;
    std::vector<bool> options;  // ignore_omitted, multipart, lettered, group_folders, pdf_files
    std::string_view after;
  };
  // The four default keys are written in every case, but pdf_files only when it is on or the file
  // already has it. Turning it off in a file that holds "pdf_files": 1 therefore stores false,
  // while a file without the key stays without it. Unknown keys such as zoom and recent survive
  // with their values.
  const std::vector<Case> cases = {
      {"", {true, true, true, true, false}, kDefaultFile},
      {R"({"zoom": 2, "group_folders": true})",
       {true, true, false, true, false},
       "{\n  \"ignore_omitted\": true,\n  \"bundle_multipart\": true,\n  \"bundle_lettered\": "
       "false,\n  \"group_folders\": true,\n  \"zoom\": 2\n}"},
      {R"({"pdf_files": 1, "recent": ["a.fdx"]})",
       {false, true, true, true, false},
       "{\n  \"ignore_omitted\": false,\n  \"bundle_multipart\": true,\n  \"bundle_lettered\": "
       "true,\n  \"group_folders\": true,\n  \"pdf_files\": false,\n  \"recent\": [\n    "
       "\"a.fdx\"\n  ]\n}"},
      {"{}",
       {true, true, true, false, true},
       "{\n  \"ignore_omitted\": true,\n  \"bundle_multipart\": true,\n  \"bundle_lettered\": "
       "true,\n  \"group_folders\": false,\n  \"pdf_files\": true\n}"},
  };
  const PreferencesManager store;
  for (const Case& test : cases) {
    SCOPED_TRACE(test.before);
    // Without this the file saved by the previous case would supply keys to the next one, and the
    // case without a file would not start from nothing.
    fs::remove(store.prefs_file());
    if (!test.before.empty()) {
      write_file(store.prefs_file(), test.before);
    }
    ASSERT_TRUE(store.save_options(options_with(test.options)));
    EXPECT_EQ(read_file(store.prefs_file()), test.after);
    EXPECT_EQ(flags_of(store.load_options()), test.options);
  }
  // The last case left a file behind; once it is read-only, save_options reports the refusal
  // through its result instead of throwing.
  fs::permissions(store.prefs_file(), fs::perms::owner_read);
  EXPECT_FALSE(store.save_options({}));
}

TEST_F(PreferenceStoreTest, LoadOfAnUnusableFileGivesTheDefaultsAndLeavesTheFile) {
  // Several entries hold group_folders as false inside something unacceptable, such as trailing
  // text, a byte order mark or an outer array, so a load that accepted part of the file would
  // differ from the defaults. The last entry needs its explicit length: 24 characters of valid
  // JSON and one NUL make 25, and without the length the view would end before the NUL and be a
  // valid file.
  const std::vector<std::string_view> files = {
      "",
      "not json",
      R"({"group_folders": false)",
      R"({"group_folders": false} x)",
      R"({"group_folders": false}{})",
      "\xEF\xBB\xBF{\"group_folders\": false}",
      "[{\"group_folders\": false}]",
      "0",
      "\"group_folders\"",
      "null",
      "{\"group_folders\": NaN}",
      "{\"group_folders\": \"\xFF\"}",
      std::string_view("{\"group_folders\": false}\0", 25),
  };
  const PreferencesManager store;
  for (const std::string_view file : files) {
    SCOPED_TRACE(file);
    write_file(store.prefs_file(), file);
    EXPECT_EQ(load_preferences(store), default_preferences());
    // An empty or damaged file is not treated like a missing one: the load gives the defaults but
    // does not write them over what is there.
    EXPECT_EQ(read_file(store.prefs_file()), file);
  }
}

TEST_F(PreferenceStoreTest, LoadResultIsANewMappingEachTime) {
  const PreferencesManager store;
  PreferenceMapping first = load_preferences(store);
  // If a load handed out a shared mapping, these changes would show in the next load or in
  // default_preferences().
  first["ignore_omitted"] = false;
  first["extra"] = 1;
  EXPECT_EQ(load_preferences(store), default_preferences());
  EXPECT_TRUE(default_preferences()["ignore_omitted"].get<bool>());
  EXPECT_EQ(read_file(store.prefs_file()), kDefaultFile);
}

TEST_F(PreferenceStoreTest, FolderAtTheFilesPlaceIsNeitherReadNorReplaced) {
  const PreferencesManager store;
  fs::create_directory(store.prefs_file());
  write_file(store.prefs_file() / "inside", "kept");

  EXPECT_EQ(load_preferences(store), default_preferences());
  EXPECT_FALSE(save_preferences(store, default_preferences()));
  EXPECT_TRUE(fs::is_directory(store.prefs_file()));
  EXPECT_EQ(read_file(store.prefs_file() / "inside"), "kept");
  // A temporary file left behind by the refused save would appear as a second name.
  EXPECT_EQ(names_in(store.prefs_dir()), std::vector<std::string>{"preferences.json"});
}

// Nor is anything else that is no regular file, at the file's place or at the end of a link from
// there: a FIFO would hold the window before it opens, a device like /dev/zero would be read
// without end, and a save would put a file in the device's place.
TEST_F(PreferenceStoreTest, SpecialFileAtTheFilesPlaceIsNeitherReadNorReplaced) {
  const PreferencesManager store;
  // Lies outside the preferences folder, so that folder holds just the link in the linked rounds
  // and the name check below works for both forms.
  const fs::path special = home_ / "special";
  for (const test::SpecialFile kind :
       {test::SpecialFile::fifo, test::SpecialFile::socket, test::SpecialFile::device}) {
    for (const bool linked : {false, true}) {
      SCOPED_TRACE(std::string(test::name_of(kind)) + (linked ? " behind a link" : ""));
      // Both names are cleared for each round; removing a symbolic link removes the link itself
      // and not what it points to.
      fs::remove(special);
      fs::remove(store.prefs_file());
      const fs::path made = linked ? special : store.prefs_file();
      if (!test::make_special_file(kind, made)) {
        continue;  // a device, made only by the superuser
      }
      if (linked) {
        fs::create_symlink(special, store.prefs_file());
      }

      EXPECT_EQ(load_preferences(store), default_preferences());
      EXPECT_FALSE(save_preferences(store, default_preferences()));
      // symlink_status does not follow links, so this looks at the special file itself, and the
      // next line checks that a link, if there was one, is still a link.
      EXPECT_EQ(fs::symlink_status(made).type(), test::type_of(kind));
      EXPECT_EQ(fs::is_symlink(store.prefs_file()), linked);
      EXPECT_EQ(names_in(store.prefs_dir()), std::vector<std::string>{"preferences.json"});
    }
  }
}

// A file larger than any that the store writes or a person edits is not read: it gives the
// defaults, whatever it holds.
TEST_F(PreferenceStoreTest, FileOverAMebibyteGivesTheDefaults) {
  const PreferencesManager store;
  const std::string object = R"({"group_folders": false})";
  // The two sizes are 1048576 and 1048577 bytes. Trailing blanks are valid JSON, so both files
  // hold the same object and differ in nothing but the one byte over the limit.
  for (const std::size_t size : {std::size_t{1} << 20, (std::size_t{1} << 20) + 1}) {
    SCOPED_TRACE(size);
    write_file(store.prefs_file(), object + std::string(size - object.size(), ' '));
    // At exactly the limit the stored false is read, so the option is off; one byte more gives the
    // defaults, where it is on.
    EXPECT_EQ(counts_as_on(load_preferences(store), "group_folders"), size > (1u << 20));
  }
}

TEST_F(PreferenceStoreTest, RemovedFolderMakesSaveFailAndLoadGiveTheDefaults) {
  const PreferencesManager store;
  // fs::remove deletes a folder only when it is empty, which holds here because the constructor
  // wrote no file into it.
  fs::remove(store.prefs_dir());

  EXPECT_FALSE(save_preferences(store, default_preferences()));
  // A missing file normally makes the load write the defaults; here that write cannot succeed, and
  // the load still returns them.
  EXPECT_EQ(load_preferences(store), default_preferences());
  EXPECT_FALSE(fs::exists(store.prefs_dir())) << "only the constructor creates the folder";
}

// The owner's write bit protects the file from the superuser as well.
TEST_F(PreferenceStoreTest, FileThatAllowsNoWritingIsNotReplaced) {
  const PreferencesManager store;
  const std::string previous = R"({"group_folders": false})";
  write_file(store.prefs_file(), previous);
  fs::permissions(store.prefs_file(), fs::perms::owner_read);

  // Replacing a file by a rename needs write permission on its folder, not on the file, so the
  // file's own mode has to be respected by the save itself.
  EXPECT_FALSE(save_preferences(store, default_preferences()));
  EXPECT_EQ(read_file(store.prefs_file()), previous);
  EXPECT_EQ(fs::status(store.prefs_file()).permissions(), fs::perms::owner_read);
}

TEST_F(PreferenceStoreTest, MappingWithoutJsonFormIsNotSavedAndLeavesThePreviousFile) {
  // The texts hold bytes that are not UTF-8: a lone E9, and a C3 without the byte that must follow
  // it. JSON has no NaN, infinity or binary value. The last three are refused because the top
  // level is no object, though an array, true and null are JSON by themselves.
  const std::vector<PreferenceMapping> mappings = {
      {{"group_folders", "caf\xE9"}},
      {{"caf\xE9", true}},
      {{"nested", {{{"deep", "\xC3"}}}}},
      {{"zoom", std::nan("")}},
      {{"zoom", {1.0, HUGE_VAL}}},
      {{"blob", PreferenceMapping::binary({1, 2})}},
      PreferenceMapping::array({1, 2}),
      PreferenceMapping(true),
      PreferenceMapping(),
  };
  const PreferencesManager store;
  const std::string previous = R"({"group_folders": false})";
  for (const PreferenceMapping& mapping : mappings) {
    SCOPED_TRACE(::testing::PrintToString(mapping.type_name()));
    // Restored for each mapping, so that a wrong save in one round cannot hide or cause a failure
    // in the next.
    write_file(store.prefs_file(), previous);
    EXPECT_FALSE(save_preferences(store, mapping));
    EXPECT_EQ(read_file(store.prefs_file()), previous);
  }
}

// A depth of 2 gives {"zoom": [[]]}: the innermost array is empty and each outer one holds a
// single array.
std::string nested_arrays(int depth) {
  return R"({"zoom": )" + std::string(depth, '[') + std::string(depth, ']') + "}";
}

TEST_F(PreferenceStoreTest, DeeplyNestedValueLoadsButOnlyAModestDepthIsSaved) {
  const PreferencesManager store;
  EXPECT_TRUE(save_preferences(store, PreferenceMapping::parse(nested_arrays(100))));

  // A depth of 100 is saved, while 100000 levels load but are refused by the save. The test does
  // not fix where between the two the limit lies.
  const std::string deep = nested_arrays(100'000);
  write_file(store.prefs_file(), deep);
  const PreferenceMapping loaded = load_preferences(store);
  // The four defaults and zoom. The value counts as on because its outermost array holds an
  // element, so the rule need not look deeper.
  EXPECT_EQ(loaded.size(), 5u);
  EXPECT_TRUE(counts_as_on(loaded, "zoom"));
  EXPECT_FALSE(save_preferences(store, loaded));
  EXPECT_EQ(read_file(store.prefs_file()), deep);
}

TEST_F(PreferenceStoreTest, SaveFailingPartWayLeavesThePreviousFile) {
  const PreferencesManager store;
  const std::string previous = R"({"group_folders": false})";
  write_file(store.prefs_file(), previous);
  PreferenceMapping large = default_preferences();
  // 65536 bytes of padding exceed the 4096 allowed below, so the write fails after it has begun
  // and not at the opening of the file.
  large["padding"] = std::string(64 * 1024, 'x');

  bool saved = true;
  {
    // The inner block ends the limit right after the save, so it does not affect the checks or
    // what the test framework writes.
    const test::FileSizeLimit limit(4096);
    saved = save_preferences(store, large);
  }
  EXPECT_FALSE(saved);
  EXPECT_EQ(read_file(store.prefs_file()), previous);
  // The partly written file must be gone too, leaving just the previous one.
  EXPECT_EQ(names_in(store.prefs_dir()), std::vector<std::string>{"preferences.json"});
}

TEST_F(PreferenceStoreTest, SaveKeepsThePermissionsOfTheFile) {
  // A fixed mask makes a lost mode visible: a new file asked for with 0666 would come out as 0644,
  // and one asked for with 0660 as 0640. Neither equals the modes tested, so the save has to set
  // the mode explicitly.
  const test::ScopedUmask umask(022);
  const PreferencesManager store;
  for (const mode_t mode : {0600, 0660}) {
    SCOPED_TRACE(mode);
    write_file(store.prefs_file(), "{}");
    ::chmod(store.prefs_file().c_str(), mode);
    ASSERT_TRUE(save_preferences(store, default_preferences()));
    EXPECT_EQ(read_file(store.prefs_file()), kDefaultFile);
    EXPECT_EQ(test::permission_bits(store.prefs_file()), mode);
  }
}

// People keep their settings in a dotfiles folder and link to them: a save replaces the file at
// the end of the links and keeps the links, and a dangling link gets the file that it names.
TEST_F(PreferenceStoreTest, SaveWritesThroughSymbolicLinks) {
  struct Case {
    const char* name;
    // The links are made in this order and may point to names that do not exist yet. The second
    // text is stored in the link as it is, relative or absolute.
    std::vector<std::pair<std::string, std::string>> links;  // path and link text, under home
    std::string file;                                        // the file at the end, under home
    bool file_exists;
  };
  const std::string prefs = "Library/Application Support/Tavrin/preferences.json";
  // A relative link text counts from the folder that holds the link: three steps up from the
  // Tavrin folder is home. In the second case tavrin.json is relative to dotfiles, where the
  // second link lies, and not to the preferences folder.
  const std::vector<Case> cases = {
      {"relative link", {{prefs, "../../../dotfiles/tavrin.json"}}, "dotfiles/tavrin.json", true},
      {"link to a link",
       {{prefs, (home_ / "dotfiles/current.json").string()},
        {"dotfiles/current.json", "tavrin.json"}},
       "dotfiles/tavrin.json",
       true},
      {"dangling link", {{prefs, "../../../dotfiles/new.json"}}, "dotfiles/new.json", false},
  };
  const PreferencesManager store;
  const PreferenceMapping saved = {{"group_folders", false}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    fs::remove_all(home_ / "dotfiles");
    fs::remove(store.prefs_file());
    fs::create_directory(home_ / "dotfiles");
    for (const auto& [path, target] : test.links) {
      fs::create_symlink(target, home_ / path);
    }
    if (test.file_exists) {
      write_file(home_ / test.file, "{}");
    }

    ASSERT_TRUE(save_preferences(store, saved));
    for (const auto& [path, target] : test.links) {
      EXPECT_EQ(fs::read_symlink(home_ / path), target);
    }
    // The file at the end holds only the saved member, and the load on the next line follows the
    // same links to find it.
    EXPECT_EQ(read_file(home_ / test.file), "{\n  \"group_folders\": false\n}");
    EXPECT_FALSE(counts_as_on(load_preferences(store), "group_folders"));
  }
}

// Differs from the dangling link above in that the target's folder is missing as well: a save
// creates the file that a link names, but no folder for it.
TEST_F(PreferenceStoreTest, LinkIntoAMissingFolderMakesSaveFail) {
  const PreferencesManager store;
  fs::create_symlink(home_ / "dotfiles" / "tavrin.json", store.prefs_file());
  EXPECT_FALSE(save_preferences(store, default_preferences()));
  EXPECT_TRUE(fs::is_symlink(store.prefs_file()));
  EXPECT_FALSE(fs::exists(home_ / "dotfiles"));
}

TEST_F(PreferenceStoreTest, SavedFileIsOnDiskWhenSaveAnswersTrue) {
  const PreferencesManager store;
  fs::create_directory(home_ / "dotfiles");
  // The second round sends the save through a dangling link into dotfiles, so the new file appears
  // in another folder than in the first round; the recorder is given home_, which contains both.
  for (const bool linked : {false, true}) {
    SCOPED_TRACE(linked);
    if (linked) {
      fs::remove(store.prefs_file());
      fs::create_symlink(home_ / "dotfiles" / "tavrin.json", store.prefs_file());
    }
    // Created after the links and folders are in place, just before the save. A single rename
    // means that the finished file takes its place in one step, and a true result promises that
    // this step has reached the disk.
    const test::SyncRecorder recorder(home_);
    ASSERT_TRUE(save_preferences(store, default_preferences()));
    EXPECT_EQ(recorder.rename_count(), 1u);
    EXPECT_TRUE(test::renames_reached_the_disk(recorder));
  }
}

}  // namespace
}  // namespace tavrin
