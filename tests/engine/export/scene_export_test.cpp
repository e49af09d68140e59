/*
 * Exports small scripts into a temporary folder and compares the files on disk and the returned
 * summary with what is expected. The fixture writes the script, exports it through a ScriptSession
 * and offers two views of the result: expect_files checks the summary in its order, files_on_disk
 * lists what really stands in the output folder. Tests that export repeatedly clear that folder
 * between cases unless the earlier files are the point. The first tests cover grouping, naming and
 * cutting; the later ones cover blocked paths, links, folders shared by scripts, system limits,
 * batches and cancelling.
 */
#include "engine/export/scene_export.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#if defined(__linux__)
#include <sched.h>
#include <sys/mount.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tavrin/earlier_exports.h"
#include "tavrin/engine_error.h"
#include "tavrin/script_session.h"
#include "tests/engine/support/analysed_script.h"
#include "tests/support/engine_failures.h"
#include "tests/support/pilot_script.h"
#include "tests/support/sync_recorder.h"
#include "tests/support/test_files.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;

// Callers pass four bare flags, so their order matters: omitted, multipart, lettered, folders.
// Options not named here keep their defaults.
ExportOptions option_flags(bool ignore_omitted, bool bundle_multipart, bool bundle_lettered,
                           bool group_folders) {
  ExportOptions options;
  options.ignore_omitted = ignore_omitted;
  options.bundle_multipart = bundle_multipart;
  options.bundle_lettered = bundle_lettered;
  options.group_folders = group_folders;
  return options;
}

const ExportOptions kAllOn = option_flags(true, true, true, true);
// Differs from kAllOn in the folders alone, so scene files stand directly in the output folder and
// expected paths stay short.
const ExportOptions kNoFolders = option_flags(true, true, true, false);
const ExportOptions kAllOff = option_flags(false, false, false, false);

using test::read_file;
using test::write_file;

// The separator goes before each text but the first, so one text comes back unchanged and an empty
// list gives an empty string.
std::string join(const std::vector<std::string>& texts, const std::string& separator) {
  std::string joined;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    joined += (i == 0 ? "" : separator) + texts[i];
  }
  return joined;
}

using test::expect_failure_naming;

// A file as the export writes it: four LFs, then the parts joined with two LFs.
std::string scene_file(const std::vector<std::string>& part_texts) {
  // A part that ends in its own LF is followed by three in all: "Rain falls.\n" joined to scene 2A
  // leaves two blank lines between them.
  return "\n\n\n\n" + join(part_texts, "\n\n");
}

// The expected part count is not stored, because expect_files takes it from the number of scene
// numbers.
struct ExpectedFile {
  std::string path;  // relative to the output folder
  std::vector<std::string> scene_numbers;
};

class SceneExportTest : public ::testing::Test {
 protected:
  // Writes the script and exports it as the program does, through its session.
  ExportSummary export_script(const std::string& bytes, const ExportOptions& options,
                              const ExportRequest& request = {}) {
    // Each call overwrites Pilot.txt, so a test can export changed text under the same script
    // path. The session ends with the return statement, and the summary is used after that.
    write_file(script_, bytes);
    return ScriptSession(script_).export_scenes(options, request);
  }

  fs::path output_folder() const { return folder_ / "Pilot (Tavrin)"; }

  std::vector<std::string> relative_paths(const ExportSummary& summary) const {
    std::vector<std::string> paths;
    for (const CreatedFile& file : summary.created_files) {
      paths.push_back(file.path.lexically_relative(summary.output_folder).string());
    }
    return paths;
  }

  // Every file below the output folder, relative to it and sorted.
  std::vector<std::string> files_on_disk() const {
    std::vector<std::string> paths;
    // The iterator throws when the output folder is missing or is a file, so a test where that can
    // happen has to check for a folder first.
    for (const auto& entry : fs::recursive_directory_iterator(output_folder())) {
      if (entry.is_regular_file()) {
        paths.push_back(entry.path().lexically_relative(output_folder()).string());
      }
    }
    // The order is by bytes, which puts "1-10/" before "11-20/" because a hyphen sorts before a
    // digit. Expected lists have to be written in that order.
    std::sort(paths.begin(), paths.end());
    return paths;
  }

  void expect_files(const ExportSummary& summary, const std::vector<ExpectedFile>& expected) {
    // The assertion guards the indexing below. It returns from this helper alone, so the calling
    // test goes on after a wrong count. The file order is part of the check, and each file counts
    // as one group.
    ASSERT_EQ(summary.created_files.size(), expected.size())
        << ::testing::PrintToString(relative_paths(summary));
    EXPECT_EQ(summary.group_count, expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      const CreatedFile& file = summary.created_files[i];
      EXPECT_EQ(file.path, output_folder() / expected[i].path);
      EXPECT_EQ(file.scene_numbers, expected[i].scene_numbers) << expected[i].path;
      EXPECT_EQ(file.part_count, expected[i].scene_numbers.size()) << expected[i].path;
    }
  }

  // The order of these members matters: folder_ reads temporary_, and script_ reads folder_, while
  // they are being initialised.
  test::TemporaryFolder temporary_{"tavrin-export"};
  const fs::path folder_ = temporary_.path();
  const fs::path script_ = folder_ / "Pilot.txt";
};

using test::kPilot;

// Keyed by scene number, so that a test can build a file's expected content from the numbers it
// expects in that file.
const std::map<std::string, std::string> kPilotParts = {
    {"1", "1 INT. KITCHEN - DAY 1\nThe kettle boils.\n"},
    {"2", "2 EXT. GARDEN - DAY 2\nRain falls.\n"},
    {"2A", "2A EXT. STREET - DAY 2A\nA door slams.\n"},
    {"3", "3 OMITTED 3\n"},
    {"4pt1/2", "4pt1/2 INT. CAR - NIGHT 4pt1/2\nThe engine starts.\n"},
    {"4pt2/2", "4pt2/2 INT. CAR - NIGHT 4pt2/2\nThe engine stops.\n"},
};

TEST_F(SceneExportTest, WorkedExampleUnderEachOptionSet) {
  struct Case {
    ExportOptions options;
    std::vector<ExpectedFile> files;
    std::size_t part_count;
  };
  // Scene 3 is omitted, so the sets that ignore omitted scenes export 5 parts and the last one 6.
  // A part that is not bundled keeps its whole number in the file name, with the slash turned into
  // a hyphen: 4pt1/2 becomes 4pt1-2.
  const Case cases[] = {
      {kAllOn,
       {{"1-10/Pilot SC1.txt", {"1"}},
        {"1-10/Pilot SC2.txt", {"2", "2A"}},
        {"1-10/Pilot SC4.txt", {"4pt1/2", "4pt2/2"}}},
       5},
      {option_flags(true, true, false, true),
       {{"1-10/Pilot SC1.txt", {"1"}},
        {"1-10/Pilot SC2.txt", {"2"}},
        {"1-10/Pilot SC2A.txt", {"2A"}},
        {"1-10/Pilot SC4.txt", {"4pt1/2", "4pt2/2"}}},
       5},
      {option_flags(true, false, true, true),
       {{"1-10/Pilot SC1.txt", {"1"}},
        {"1-10/Pilot SC2.txt", {"2", "2A"}},
        {"1-10/Pilot SC4pt1-2.txt", {"4pt1/2"}},
        {"1-10/Pilot SC4pt2-2.txt", {"4pt2/2"}}},
       5},
      {kAllOff,
       {{"Pilot SC1.txt", {"1"}},
        {"Pilot SC2.txt", {"2"}},
        {"Pilot SC2A.txt", {"2A"}},
        {"Pilot SC3.txt", {"3"}},
        {"Pilot SC4pt1-2.txt", {"4pt1/2"}},
        {"Pilot SC4pt2-2.txt", {"4pt2/2"}}},
       6},
  };
  for (const Case& c : cases) {
    // Clears the files of the previous option set, so that reading a file below cannot succeed on
    // one left over from it.
    fs::remove_all(output_folder());
    const ExportSummary summary = export_script(kPilot, c.options);
    EXPECT_EQ(summary.output_folder, output_folder());
    EXPECT_EQ(summary.part_count, c.part_count);
    expect_files(summary, c.files);
    for (const ExpectedFile& file : c.files) {
      std::vector<std::string> part_texts;
      for (const std::string& number : file.scene_numbers) {
        part_texts.push_back(kPilotParts.at(number));
      }
      EXPECT_EQ(read_file(output_folder() / file.path), scene_file(part_texts)) << file.path;
    }
  }
  export_script(kPilot, kAllOn);
  // Spelled out in full once, so that the layout is also checked without the helpers that build
  // the other expectations.
  EXPECT_EQ(read_file(output_folder() / "1-10/Pilot SC2.txt"),
            "\n\n\n\n2 EXT. GARDEN - DAY 2\nRain falls.\n\n\n2A EXT. STREET - DAY 2A\nA door "
            "slams.\n");
}

TEST_F(SceneExportTest, GroupKeysFollowBundleOptions) {
  // File name after "Pilot SC" for: both bundles, multipart only, lettered only, neither.
  const std::map<std::string, std::vector<std::string>> cases = {
      {"12", {"12", "12", "12", "12"}},
      {"12A", {"12", "12A", "12", "12A"}},
      {"12a", {"12", "12", "12", "12a"}},
      {"12pt1/2", {"12", "12", "12pt1-2", "12pt1-2"}},
      {"12Apt1/2", {"12", "12A", "12Apt1-2", "12Apt1-2"}},
      {"12.5", {"12", "12", "12", "12_5"}},
      {"12PT1/2", {"12", "12P", "12", "12PT1-2"}},
      {"012B", {"012", "012B", "012", "012B"}},
      {"12\u00C9", {"12", "12", "12", "12\u00C9"}},
      {"\u0661\u0662A", {"\u0661\u0662", "\u0661\u0662A", "\u0661\u0662", "\u0661\u0662A"}},
      {"A12", {"12", "A12", "12", "A12"}},
      {"AA7", {"7", "AA7", "7", "AA7"}},
      {"12-A", {"12", "12-A", "12", "12-A"}},
      {"B12pt1/2", {"12", "B12", "B12pt1-2", "B12pt1-2"}},
  };
  // The order has to match the columns of the table above, because both are read with the same
  // index.
  const ExportOptions option_sets[] = {
      option_flags(true, true, true, false),
      option_flags(true, true, false, false),
      option_flags(true, false, true, false),
      option_flags(true, false, false, false),
  };
  for (const auto& [scene_number, names] : cases) {
    for (std::size_t i = 0; i < names.size(); ++i) {
      SCOPED_TRACE(scene_number + " with option set " + std::to_string(i));
      fs::remove_all(output_folder());
      const ExportSummary summary = export_script(scene_number + " INT. X\n", option_sets[i]);
      // The file name may be shortened to the group's key, but the summary must still report the
      // scene number as the script has it.
      expect_files(summary, {{"Pilot SC" + names[i] + ".txt", {scene_number}}});
    }
  }
}

TEST_F(SceneExportTest, LeadingZerosGiveSeparateFilesInFirstAppearanceOrder) {
  for (const bool twelve_first : {true, false}) {
    fs::remove_all(output_folder());
    // 12 and 012 have the same value and so the same folder, 11-20, yet they are two groups. Both
    // orders are tried to show that the files follow the script and not a sort.
    const std::string twelve = "12 INT. A\n", zero_twelve = "012 INT. B\n";
    const ExportSummary summary =
        export_script(twelve_first ? twelve + zero_twelve : zero_twelve + twelve, kAllOn);
    const ExpectedFile first{"11-20/Pilot SC12.txt", {"12"}};
    const ExpectedFile second{"11-20/Pilot SC012.txt", {"012"}};
    expect_files(summary, twelve_first ? std::vector{first, second} : std::vector{second, first});
  }
}

TEST_F(SceneExportTest, TenSceneFoldersComeFromExactLeadingValue) {
  // A folder ends at the next multiple of ten: 10 is still in 1-10, 11 starts 11-20, and 0 falls
  // into -9-0. The long numbers do not fit a 64-bit integer, and the upper bound of twenty nines
  // carries into a new digit, so the range has to be worked out on the digits.
  const std::map<std::string, std::string> cases = {
      {"0", "-9-0"},
      {"1", "1-10"},
      {"10A", "1-10"},
      {"11", "11-20"},
      {"0012", "11-20"},
      {"\u0661\u0662", "11-20"},
      {"100", "91-100"},
      {"101", "101-110"},
      {"123456789012345678901234567890",
       "123456789012345678901234567881-123456789012345678901234567890"},
      {"99999999999999999999", "99999999999999999991-100000000000000000000"},
      // By the digits of the base number, whatever stands before them.
      {"A12", "11-20"},
      {"I-12-A", "11-20"},
      {"63-64", "61-70"},
  };
  for (const auto& [scene_number, folder] : cases) {
    SCOPED_TRACE(scene_number);
    fs::remove_all(output_folder());
    const ExportSummary summary =
        export_script(scene_number + " INT. X", option_flags(true, false, false, true));
    expect_files(summary, {{folder + "/Pilot SC" + scene_number + ".txt", {scene_number}}});
  }
}

TEST_F(SceneExportTest, NameClashesWithinOneExportGetNumberedCopies) {
  const std::vector<std::string> scene_numbers = {"12_5", "12.5", "12a",      "12A",     "12_A",
                                                  "12.a", "12.A", "12\u00C5", "12\u212B"};
  // The joined text puts a heading's rest after each number but the last, which gets its own here.
  std::string script = join(scene_numbers, " INT. X\n") + " INT. X";
  // Within the one row the files come in byte order of their scene numbers, not in script order,
  // and the first to claim a name keeps it plain. 12.A takes 12_A, then 12.a differs from it only
  // in case and gets (2), and 12_A itself gets (3). The two code points for the letter A with a
  // ring are canonically equivalent, so they clash too.
  const std::vector<ExpectedFile> expected = {
      {"11-20/Pilot SC12_5.txt", {"12.5"}},
      {"11-20/Pilot SC12_A.txt", {"12.A"}},
      {"11-20/Pilot SC12_a (2).txt", {"12.a"}},
      {"11-20/Pilot SC12A.txt", {"12A"}},
      {"11-20/Pilot SC12_5 (2).txt", {"12_5"}},
      {"11-20/Pilot SC12_A (3).txt", {"12_A"}},
      {"11-20/Pilot SC12a (2).txt", {"12a"}},
      {"11-20/Pilot SC12\u00C5.txt", {"12\u00C5"}},
      {"11-20/Pilot SC12\u212B (2).txt", {"12\u212B"}},
  };
  // A second export finds the files of the first and replaces them.
  for (int run = 0; run < 2; ++run) {
    const ExportSummary summary = export_script(script, option_flags(true, false, false, true));
    expect_files(summary, expected);
    for (const ExpectedFile& file : expected) {
      // The content tells which scene went into which file, which the names alone cannot show for
      // the numbered copies.
      EXPECT_EQ(read_file(output_folder() / file.path),
                scene_file({file.scene_numbers.front() + " INT. X"}));
    }
    // The count must stay the same after the second run: copies are numbered against the names of
    // the running export, not against files already in the folder.
    EXPECT_EQ(files_on_disk().size(), expected.size());
  }
}

// Names are compared whole when the script's own name is not ASCII, and by their scene numbers
// when it is: both tell the same clashes.
TEST_F(SceneExportTest, NameClashesAreFoundWhateverTheScriptIsCalled) {
  // The two accented names look alike, one with a composed letter and one with a combining accent.
  // The expected names keep whichever form the script has.
  for (const std::string base_name : {"Pilot", "Caf\u00E9", "Cafe\u0301"}) {
    SCOPED_TRACE(base_name);
    const fs::path script = folder_ / (base_name + ".txt");
    write_file(script, "12a INT. X\n12A INT. X\n12\u00C5 INT. X\n12\u212B INT. X\n");
    std::vector<std::string> names;
    for (const CreatedFile& file : ScriptSession(script).export_scenes(kAllOff).created_files) {
      names.push_back(file.path.filename().string());
    }
    const std::string start = base_name + " SC12";
    EXPECT_EQ(names, (std::vector<std::string>{start + "A.txt", start + "a (2).txt",
                                               start + "\u00C5.txt", start + "\u212B (2).txt"}));
  }
}

TEST_F(SceneExportTest, ScriptsWithoutWrittenPartsLeaveEmptyOutputFolder) {
  struct Case {
    const char* name;
    std::string script;
    bool has_explicit_numbers;
  };
  // The third and fourth scripts hold headings that do not count in the mode forced on them, so
  // they yield no parts just like a script without headings.
  const Case cases[] = {
      {"empty", "", true},
      {"prose only", "Just prose.\nMore prose.\n", true},
      {"unnumbered headings in explicit numbering", "INT -- HALL -- DAY\n", true},
      {"numbered headings in auto-numbering", "1 INT. HALL 1\n", false},
      {"only omitted scenes", "TITLE\n1 OMITTED 1\n2 OMITTED 2\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(output_folder());
    // In the numbering mode given, which need not be the script's own.
    write_file(script_, c.script);
    const ScriptText script{c.script, {}};
    const SceneHeadings found = find_scene_headings(script, c.has_explicit_numbers);
    // Calls the export function directly, because a session would settle the numbering mode from
    // the script itself.
    const ExportSummary summary =
        export_scenes({script_, script, {}}, SceneCut(script.text, found.headings),
                      c.has_explicit_numbers, kAllOn);
    EXPECT_TRUE(summary.created_files.empty());
    EXPECT_EQ(summary.group_count, 0u);
    EXPECT_EQ(summary.part_count, 0u);
    // The folder is made even when no file goes into it.
    EXPECT_TRUE(fs::is_directory(output_folder()));
    EXPECT_TRUE(fs::is_empty(output_folder()));
  }
}

// OMITTED in any case makes an omitted row in the list, and the export drops exactly those.
TEST_F(SceneExportTest, OmittedFilterIgnoresCase) {
  // Scene 15 is no heading, because OMITTEDLY is not the word OMITTED. Its line therefore belongs
  // to scene 14: it goes when 14 is dropped and appears in that file when omitted scenes are kept.
  // The space after "omitted" in scene 14 does not stop it from being one.
  const std::string script = "12 OMITTED 12\n13 Omitted 13\n14 omitted \n15 OMITTEDLY\n16 INT. A\n";
  ExportSummary summary = export_script(script, kNoFolders);
  expect_files(summary, {{"Pilot SC16.txt", {"16"}}});
  EXPECT_EQ(summary.part_count, 1u);

  summary = export_script(script, option_flags(false, true, true, false));
  expect_files(summary, {{"Pilot SC12.txt", {"12"}},
                         {"Pilot SC13.txt", {"13"}},
                         {"Pilot SC14.txt", {"14"}},
                         {"Pilot SC16.txt", {"16"}}});
  EXPECT_EQ(read_file(output_folder() / "Pilot SC12.txt"), scene_file({"12 OMITTED 12"}));
  EXPECT_EQ(read_file(output_folder() / "Pilot SC14.txt"),
            scene_file({"14 omitted \n15 OMITTEDLY"}));
}

// The export cuts at the headings that the scene list shows and nowhere else, so that its files
// and their numbers match the list's rows.
TEST_F(SceneExportTest, CutsOnlyAtTheListedHeadings) {
  struct Case {
    const char* name;
    std::string script;
    std::vector<ExpectedFile> files;
    std::string first_file;
  };
  // In the first script a number alone makes no heading: the type word must be whole, be followed
  // by a space and have a location, so those lines stay in scene 3. In the second, "INT -- " uses
  // up no number, so the next heading is 2 and not 3.
  const Case cases[] = {
      {"action lines that begin with a number and a type word's letters",
       "3 INT. STATION 3\nA crowd.\n12 EXTRAS in period costume cross to the train.\n"
       "3 Intelligent men wait.\n12 INT.KITCHEN\n12 INT.\n4 EXT. TRAIN 4",
       {{"Pilot SC3.txt", {"3"}}, {"Pilot SC4.txt", {"4"}}},
       "3 INT. STATION 3\nA crowd.\n12 EXTRAS in period costume cross to the train.\n"
       "3 Intelligent men wait.\n12 INT.KITCHEN\n12 INT."},
      {"a dash heading without a location takes no number",
       "INT -- KITCHEN -- DAY\nTea.\nINT -- \nEXT - GARDEN\nINT. -- HALL\nint./ext -- CAR",
       {{"Pilot SC1.txt", {"1"}},
        {"Pilot SC2.txt", {"2"}},
        {"Pilot SC3.txt", {"3"}},
        {"Pilot SC4.txt", {"4"}}},
       "INT -- KITCHEN -- DAY\nTea.\nINT -- "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(output_folder());
    const ExportSummary summary = export_script(c.script, kNoFolders);
    expect_files(summary, c.files);
    const ScriptSession session(script_);
    // Stops before the rows are indexed with the files' count. One row per file holds here because
    // the cases contain no lettered or multipart scenes.
    ASSERT_EQ(session.rows().size(), c.files.size());
    for (std::size_t i = 0; i < c.files.size(); ++i) {
      EXPECT_EQ("Pilot SC" + std::string(session.rows()[i].scene_number) + ".txt", c.files[i].path);
    }
    EXPECT_EQ(read_file(output_folder() / c.files.front().path), scene_file({c.first_file}));
  }
}

TEST_F(SceneExportTest, LineEndsAndByteOrderMark) {
  struct Case {
    const char* name;
    std::string script;
    std::map<std::string, std::string> files;
  };
  // The line break just before the next heading is dropped from a part, while the last part keeps
  // its final one: "x\n\n2 INT. B" leaves "x\n". CR LF and lone CR are written as LF. A byte-order
  // mark must not hide the heading on the first line.
  const Case cases[] = {
      {"no final line break",
       "1 INT. A\nx\n2 INT. B\ny",
       {{"Pilot SC1.txt", "1 INT. A\nx"}, {"Pilot SC2.txt", "2 INT. B\ny"}}},
      {"heading on the last line",
       "1 INT. A\nx\n2 INT. B",
       {{"Pilot SC1.txt", "1 INT. A\nx"}, {"Pilot SC2.txt", "2 INT. B"}}},
      {"CR LF",
       "1 INT. A\r\nx\r\n\r\n2 INT. B\r\ny\r\n",
       {{"Pilot SC1.txt", "1 INT. A\nx\n"}, {"Pilot SC2.txt", "2 INT. B\ny\n"}}},
      {"lone CR",
       "1 INT. A\rx\r\r2 INT. B\ry\r",
       {{"Pilot SC1.txt", "1 INT. A\nx\n"}, {"Pilot SC2.txt", "2 INT. B\ny\n"}}},
      {"byte-order mark",
       "\xEF\xBB\xBF"
       "1 INT. A\nx\n2 INT. B\ny\n",
       {{"Pilot SC1.txt", "1 INT. A\nx"}, {"Pilot SC2.txt", "2 INT. B\ny\n"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(output_folder());
    export_script(c.script, kNoFolders);
    std::vector<std::string> names;
    for (const auto& [name, part_text] : c.files) {
      names.push_back(name);
      EXPECT_EQ(read_file(output_folder() / name), scene_file({part_text})) << name;
    }
    // The names were gathered from a sorted map, so they are in the order that files_on_disk
    // returns.
    EXPECT_EQ(files_on_disk(), names);
  }
}

TEST_F(SceneExportTest, SecondExportReplacesItsFilesAndKeepsOthers) {
  export_script(kPilot, kAllOn);
  const std::string first_four = read_file(output_folder() / "1-10/Pilot SC4.txt");
  // Without bundling, scene 4 goes into two new files, so Pilot SC4.txt of the first export is no
  // longer written and must stay. Pilot SC2.txt is written by both and now holds scene 2 alone.
  export_script(kPilot, option_flags(true, false, false, true));

  const std::vector<std::string> expected = {"1-10/Pilot SC1.txt",      "1-10/Pilot SC2.txt",
                                             "1-10/Pilot SC2A.txt",     "1-10/Pilot SC4.txt",
                                             "1-10/Pilot SC4pt1-2.txt", "1-10/Pilot SC4pt2-2.txt"};
  EXPECT_EQ(files_on_disk(), expected);
  EXPECT_EQ(read_file(output_folder() / "1-10/Pilot SC2.txt"), scene_file({kPilotParts.at("2")}));
  EXPECT_EQ(read_file(output_folder() / "1-10/Pilot SC4.txt"), first_four);
}

TEST_F(SceneExportTest, ScriptPathWithoutFolderGivesRelativeOutputFolder) {
  const fs::path saved = fs::current_path();
  write_file(script_, "1 INT. A\n");
  // The working directory belongs to the whole process, so it is set back below before the checks
  // that can end the test.
  fs::current_path(folder_);
  ExportSummary summary;
  // A failure is recorded without leaving the test, so that the old working directory is still
  // restored.
  EXPECT_NO_THROW(summary = ScriptSession("Pilot.txt").export_scenes(kAllOn));
  fs::current_path(saved);

  EXPECT_EQ(summary.output_folder.native(), "./Pilot (Tavrin)");
  ASSERT_EQ(summary.created_files.size(), 1u);
  EXPECT_EQ(summary.created_files[0].path.native(), "./Pilot (Tavrin)/1-10/Pilot SC1.txt");
  EXPECT_EQ(files_on_disk(), std::vector<std::string>{"1-10/Pilot SC1.txt"});
}

TEST_F(SceneExportTest, OutputNamesDropOnlyTheLastExtension) {
  // A leading point does not start an extension, and a final point counts as an empty one. The
  // standard library would split "..x" into the stem "." and the extension ".x", so the plain stem
  // is not enough for a name made of points.
  const std::map<std::string, std::string> cases = {
      {"Pilot.txt", "Pilot"},
      {"my.script.txt", "my.script"},
      {"script.", "script"},
      {".script", ".script"},
      {"..x", "..x"},
      {"Pilot", "Pilot"},
      {"Pilot.fountain.", "Pilot.fountain"},
  };
  for (const auto& [file_name, base_name] : cases) {
    SCOPED_TRACE(file_name);
    write_file(folder_ / file_name, "7 INT. A\n");
    const ExportSummary summary = ScriptSession(folder_ / file_name).export_scenes(kNoFolders);
    EXPECT_EQ(summary.output_folder, folder_ / (base_name + " (Tavrin)"));
    ASSERT_EQ(summary.created_files.size(), 1u);
    EXPECT_EQ(summary.created_files[0].path, summary.output_folder / (base_name + " SC7.txt"));
    EXPECT_TRUE(fs::is_regular_file(summary.created_files[0].path));
  }
}

TEST_F(SceneExportTest, ReadFailuresCreateNothing) {
  for (const bool missing : {true, false}) {
    fs::remove(script_);
    if (!missing) {
      // The byte FF cannot occur in UTF-8, so the script exists but cannot be read as text.
      write_file(script_, "1 INT. A\n\xFF\n");
    }
    // The session is made inside the callable, so the failure may come from opening the script as
    // well as from exporting it.
    expect_failure_naming(script_, [&] { ScriptSession(script_).export_scenes(kAllOn); });
    EXPECT_FALSE(fs::exists(output_folder()));
  }
}

// The failure names the blocked path; earlier files stay complete and no later group is written.
TEST_F(SceneExportTest, WriteFailuresStopAtTheBlockedPath) {
  struct Case {
    const char* name;
    std::string blocked;  // relative to the script's folder
    bool blocked_by_folder;
    std::map<std::string, std::string> files_before, files_after;  // relative to the output folder
  };
  const std::string one = scene_file({"1 INT. A\nx"}), two = scene_file({"2 INT. B"});
  // The blocker is a file where a folder is needed, or a folder where a file is needed. In the
  // last case the file for scene 12 still says "earlier", which shows that the group after the
  // blocked one was not reached. The empty 11-20 among the files afterwards is the blocker itself.
  const Case cases[] = {
      {"output folder", "Pilot (Tavrin)", false, {}, {}},
      {"ten-scene folder",
       "Pilot (Tavrin)/11-20",
       false,
       {},
       {{"1-10/Pilot SC1.txt", one}, {"1-10/Pilot SC2.txt", two}, {"11-20", ""}}},
      {"scene file",
       "Pilot (Tavrin)/1-10/Pilot SC2.txt",
       true,
       {{"11-20/Pilot SC12.txt", "earlier"}},
       {{"1-10/Pilot SC1.txt", one}, {"11-20/Pilot SC12.txt", "earlier"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(output_folder());
    const fs::path blocked = folder_ / c.blocked;
    fs::create_directories(blocked.parent_path());
    if (c.blocked_by_folder) {
      fs::create_directories(blocked);
    } else {
      write_file(blocked, "");
    }
    for (const auto& [path, content] : c.files_before) {
      fs::create_directories((output_folder() / path).parent_path());
      write_file(output_folder() / path, content);
    }

    expect_failure_naming(blocked,
                          [&] { export_script("1 INT. A\nx\n2 INT. B\n12 INT. C", kAllOn); });

    // In the first case the output folder's place is held by the blocking file, so there is
    // nothing to list and listing it would throw.
    if (!fs::is_directory(output_folder())) {
      EXPECT_TRUE(fs::is_regular_file(output_folder()));
      continue;
    }
    std::vector<std::string> paths;
    for (const auto& [path, content] : c.files_after) {
      paths.push_back(path);
      EXPECT_EQ(read_file(output_folder() / path), content) << path;
    }
    EXPECT_EQ(files_on_disk(), paths);
  }
}

TEST(CutSceneParts, PartsRunFromHeadingToHeadingWithTheirRowKeys) {
  struct Case {
    bool has_explicit_numbers;
    ScriptText script;
    std::vector<std::vector<std::string>> parts;  // scene number, text, type word, row key
  };
  const Case cases[] = {
      {true,
       {"TITLE\n1 INT. A\nx\n\n012A EXT. B 012A\n3 OMITTED\n4pt1/2 Intro\nA4 Omitted ", {}},
       {{"1", "1 INT. A\nx\n", "INT", "1"},
        {"012A", "012A EXT. B 012A", "EXT", "012"},
        {"3", "3 OMITTED\n4pt1/2 Intro", "OMITTED", "3"},
        {"A4", "A4 Omitted ", "Omitted", "4"}}},
      {false,
       {"INT -- A -- DAY\nx\nint. -- no\nEXT -- \n", {}},
       {{"1", "INT -- A -- DAY\nx", "INT", "1"}, {"2", "int. -- no\nEXT -- \n", "int", "2"}}},
      {false,
       {"TITLE\nINT. A - DAY\nx\nEXT. B\n", {}},
       {{"1", "INT. A - DAY\nx", "INT", "1"}, {"2", "EXT. B\n", "EXT", "2"}}},
      {true,
       {"TITLE\n7 OPENING TITLES 7\nx\nEXT. B\ny", {{1, "7"}, {3, ""}}},
       {{"7", "7 OPENING TITLES 7\nx\nEXT. B\ny", "", "7"}}},
      {true, {"no heading\n", {}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script.text);
    // Turns the parts into plain strings, so that both ways of cutting can be compared with one
    // expectation.
    const auto described = [&](const std::vector<ScenePart>& cut) {
      std::vector<std::vector<std::string>> parts;
      for (const ScenePart& part : cut) {
        parts.push_back({std::string(part.scene_number), std::string(part.text),
                         std::string(part.type_word),
                         std::string(row_key(part.scene_number, c.has_explicit_numbers))});
      }
      return parts;
    };
    const SceneHeadings found = find_scene_headings(c.script, c.has_explicit_numbers);
    EXPECT_EQ(described(cut_scene_parts(c.script.text, found.headings)), c.parts);
    // The analysis keeps the headings of its numbering mode, so that a cut need not find them
    // again.
    EXPECT_EQ(described(test::AnalysedScript(c.script).parts()), c.parts);
  }
}

TEST_F(SceneExportTest, ChosenRowsExportOnlyTheirParts) {
  ExportRequest chosen;
  // Rows are chosen, not scene numbers: 2 brings 2A along and 4 brings both of its parts, which
  // makes 4 parts in 2 files. Row 7 is not in the script and does not stop the export.
  chosen.chosen_rows = {"2", "4", "7"};
  const ExportSummary summary = export_script(kPilot, kNoFolders, chosen);
  expect_files(summary, {{"Pilot SC2.txt", {"2", "2A"}}, {"Pilot SC4.txt", {"4pt1/2", "4pt2/2"}}});
  EXPECT_EQ(summary.part_count, 4u);

  chosen.chosen_rows = {"012"};  // a row key, not a value: 12 is another row
  expect_files(export_script("12 INT. A\n012 INT. B\n", kNoFolders, chosen),
               {{"Pilot SC012.txt", {"012"}}});

  chosen.chosen_rows = {"2"};  // in auto-numbering the key is the running number
  fs::remove_all(output_folder());
  expect_files(export_script("INT -- A\nEXT -- B\n", kNoFolders, chosen),
               {{"Pilot SC2.txt", {"2"}}});
}

// A scene file that the user made read-only stops the export like any write failure, and keeps
// its content, bits and hard links; the files of earlier groups stay.
TEST_F(SceneExportTest, ReadOnlySceneFileStopsTheExportAndStays) {
  const fs::path protected_file = output_folder() / "1-10" / "Pilot SC2.txt";
  const fs::path hard_link = folder_ / "linked.txt";
  fs::create_directories(protected_file.parent_path());
  write_file(protected_file, "protected");
  // The second name tells whether the file itself survived: a replacement by rename would leave
  // the protected name on a new file and the link count at 1.
  fs::create_hard_link(protected_file, hard_link);
  fs::permissions(protected_file, fs::perms::owner_read | fs::perms::group_read);

  expect_failure_naming(
      protected_file, [&] { export_script("1 INT. A\nx\n2 INT. B\n12 INT. C", kAllOn); },
      "is read-only");
  // Scene 1 was written before the failure, and nothing was written for scene 12 after it.
  EXPECT_EQ(files_on_disk(),
            (std::vector<std::string>{"1-10/Pilot SC1.txt", "1-10/Pilot SC2.txt"}));
  EXPECT_EQ(read_file(output_folder() / "1-10" / "Pilot SC1.txt"), scene_file({"1 INT. A\nx"}));
  EXPECT_EQ(read_file(protected_file), "protected");
  EXPECT_EQ(test::permission_bits(protected_file), 0440u);
  EXPECT_EQ(fs::hard_link_count(protected_file), 2u);
}

TEST_F(SceneExportTest, ReplacedSceneFilesKeepTheirPermissions) {
  // Under this mask a new file gets 0666 without 022, that is 0644, which is what the file without
  // a predecessor must have. The mask would take the group's write bit from 0664, so keeping that
  // mode needs more than creating the file with it.
  const test::ScopedUmask umask(022);
  const std::map<std::string, mode_t> modes = {
      {"1-10/Pilot SC1.txt", 0600}, {"1-10/Pilot SC2.txt", 0664}, {"1-10/Pilot SC4.txt", 0644}};
  fs::create_directories(output_folder() / "1-10");
  for (const char* existing : {"1-10/Pilot SC1.txt", "1-10/Pilot SC2.txt"}) {
    write_file(output_folder() / existing, "earlier");
    ::chmod((output_folder() / existing).c_str(), modes.at(existing));
  }

  export_script(kPilot, kAllOn);
  for (const auto& [path, mode] : modes) {
    EXPECT_EQ(test::permission_bits(output_folder() / path), mode) << path;
    // Shows that the file was really replaced: an export that skipped it would also leave the
    // permissions right.
    EXPECT_NE(read_file(output_folder() / path), "earlier") << path;
  }
}

// An output folder may be shared: a link planted at a scene file's place must not make the export
// overwrite the file that it names.
TEST_F(SceneExportTest, LinkAtASceneFilesPlaceIsReplacedNotFollowed) {
  const fs::path elsewhere = folder_ / "elsewhere.txt", link = output_folder() / "Pilot SC1.txt";
  write_file(elsewhere, "not a scene");
  fs::create_directories(output_folder());
  fs::create_symlink(elsewhere, link);

  export_script("1 INT. A\n", kNoFolders);
  // The link's place must now hold a file of its own, while the file it pointed to keeps its
  // content.
  EXPECT_FALSE(fs::is_symlink(link));
  EXPECT_EQ(read_file(link), scene_file({"1 INT. A\n"}));
  EXPECT_EQ(read_file(elsewhere), "not a scene");
}

// A scene file's place may hold the script itself, through a link or a hard link, in a folder the
// user chose for the output: the export stops before it writes a file, naming both, and the
// folder chosen cannot be the script either.
TEST_F(SceneExportTest, NoSceneFileReplacesTheScript) {
  write_file(script_, kPilot);
  const fs::path out = folder_ / "out";
  ExportRequest into_out;
  into_out.output_folder = out;
  const struct {
    const char* name;
    std::function<void(const fs::path&)> place;  // puts the script at that path
  } cases[] = {
      {"symbolic link", [&](const fs::path& at) { fs::create_symlink(script_, at); }},
      {"hard link", [&](const fs::path& at) { fs::create_hard_link(script_, at); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(out);
    fs::create_directory(out);
    // The script stands at the place of the second file, not the first. That Pilot SC1.txt is
    // missing afterwards therefore shows that the check runs before any writing.
    const fs::path at = out / "Pilot SC2.txt";
    c.place(at);
    EXPECT_EQ(test::failure_of([&] { ScriptSession(script_).export_scenes(kNoFolders, into_out); }),
              quoted(at) + " would replace the script " + quoted(script_) +
                  ": Tavrin never writes over the script it reads");
    EXPECT_EQ(read_file(script_), kPilot);
    EXPECT_EQ(test::names_in(out), std::vector<std::string>{"Pilot SC2.txt"});
  }
  // Here the chosen folder is the script file itself, which has its own message because no scene
  // file is involved yet.
  into_out.output_folder = script_;
  EXPECT_EQ(
      test::failure_of([&] { ScriptSession(script_).export_scenes(kNoFolders, into_out); }),
      quoted(script_) + " is the script " + quoted(script_) + ", not a folder for its scene files");
  EXPECT_EQ(read_file(script_), kPilot);
}

// Scripts of one name but for the extension share an output folder: the export of the second
// tells whose files stand there too, once, until another script's export comes.
TEST_F(SceneExportTest, TellsWhenAnotherScriptsExportWroteTheOutputFolder) {
  const fs::path fountain = folder_ / "Pilot.fountain";
  write_file(fountain, "\nINT. KITCHEN - DAY #1#\n");
  // The first export finds no mark and the second finds its own, so neither has anything to tell.
  // Each export then leaves the mark of its script, which is why the Fountain script is told once
  // and the text script is told again when it returns.
  EXPECT_EQ(export_script(kPilot, kAllOn).shared_with, "");
  EXPECT_EQ(export_script(kPilot, kAllOn).shared_with, "");
  EXPECT_EQ(ScriptSession(fountain).export_scenes(kAllOn).shared_with, script_.string());
  EXPECT_EQ(ScriptSession(fountain).export_scenes(kAllOn).shared_with, "");
  const ExportSummary again = export_script(kPilot, kAllOn);
  EXPECT_EQ(again.shared_with, fountain.string());
}

// Marks the output folder with the script's file name alone; false where the file system keeps no
// extended attributes.
bool mark_as_an_earlier_version_did(const fs::path& folder, const std::string& script_name) {
#if defined(__APPLE__)
  // Apple's call takes a position before the options; both are 0 here.
  return ::setxattr(folder.c_str(), "user.tavrin.script", script_name.data(), script_name.size(), 0,
                    0) == 0;
#else
  // Flags of 0 create the attribute or replace its value, which is needed because the folder
  // already bears a mark when a test calls this.
  return ::setxattr(folder.c_str(), "user.tavrin.script", script_name.data(), script_name.size(),
                    0) == 0;
#endif
}

// Scripts are told apart by their whole paths: two of one name in different folders, exported
// into one folder, are two scripts, and a path written another way is the same script. A folder
// that an earlier version marked with the script's file name alone is still read.
TEST_F(SceneExportTest, ScriptsOfOneNameInTwoFoldersAreTwoScripts) {
  const fs::path day = folder_ / "Day3", first = folder_ / "ep1" / "Pilot.txt";
  const fs::path second = folder_ / "ep2" / "Pilot.txt";
  for (const fs::path& script : {first, second}) {
    fs::create_directories(script.parent_path());
    write_file(script, "1 INT. A\n");
  }
  ExportRequest into_day;
  into_day.output_folder = day;
  EXPECT_EQ(ScriptSession(first).export_scenes(kNoFolders, into_day).shared_with, "");
  EXPECT_EQ(ScriptSession(second).export_scenes(kNoFolders, into_day).shared_with, first.string());
  // The detour through ".." names the script that was exported just before, so there is no other
  // script to tell of.
  EXPECT_EQ(ScriptSession(folder_ / "ep2/../ep2/Pilot.txt")
                .export_scenes(kNoFolders, into_day)
                .shared_with,
            "");

  if (!mark_as_an_earlier_version_did(day, "Pilot.txt")) {
    GTEST_SKIP() << "the file system keeps no extended attributes";
  }
  // The bare name in the mark equals this script's file name, so it is taken for the same script.
  EXPECT_EQ(ScriptSession(second).export_scenes(kNoFolders, into_day).shared_with, "");
  write_file(folder_ / "ep2" / "Pilot.fountain", "\nINT. KITCHEN - DAY #1#\n");
  // The export just above left its own mark, so the bare name has to be set again before the
  // Fountain script is tried. That script has another file name, and the bare name is all that can
  // be told.
  mark_as_an_earlier_version_did(day, "Pilot.txt");
  EXPECT_EQ(ScriptSession(folder_ / "ep2" / "Pilot.fountain")
                .export_scenes(kNoFolders, into_day)
                .shared_with,
            "Pilot.txt");
}

// One command's exports of several scripts into one folder: a script whose file would replace a
// file that another script's export of the command wrote fails before it writes anything, unless
// no name clashes. The same script given again is no other script.
TEST_F(SceneExportTest, NoExportReplacesTheFilesOfAnotherScriptExportedBeforeIt) {
  const fs::path day = folder_ / "Day3", first = folder_ / "ep1" / "Pilot.txt";
  const struct {
    const char* name;
    fs::path second;
    std::string text;
    // The clash is found by the file's path below the folder, without regard to case. Scene 12
    // shares no path with scenes 1 and 3, so that export goes ahead, and so does the same script
    // reached through "..".
    bool group_folders;
    std::string clash;  // relative to the folder, "" when the export goes ahead
  } cases[] = {
      {"same name", folder_ / "ep2" / "Pilot.txt", "1 INT. B\n", false, "Pilot SC1.txt"},
      {"same name in a ten-scene folder", folder_ / "ep2" / "Pilot.txt", "3 INT. B\n", true,
       "1-10/Pilot SC3.txt"},
      {"same name but for case", folder_ / "ep2" / "PILOT.txt", "3 INT. B\n", false,
       "PILOT SC3.txt"},
      {"other scenes", folder_ / "ep2" / "Pilot.txt", "12 INT. B\n", true, ""},
      {"the same script", folder_ / "ep1" / ".." / "ep1" / "Pilot.txt", "1 INT. B\n", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(day);
    fs::create_directories(first.parent_path());
    fs::create_directories(c.second.parent_path());
    write_file(first, "1 INT. A\n3 INT. A\n");
    const ExportOptions options = option_flags(true, true, true, c.group_folders);
    ExportRequest request;
    request.output_folder = day;
    auto earlier = std::make_shared<EarlierExports>();
    // The first script is exported and recorded before the request carries the record, so only the
    // second export is checked against it.
    earlier->add(first, ScriptSession(first).export_scenes(options, request));
    const std::string one =
        read_file(day / (c.group_folders ? "1-10/Pilot SC1.txt" : "Pilot SC1.txt"));
    write_file(c.second, c.text);
    request.earlier_exports = earlier;

    const std::string failure =
        test::failure_of([&] { ScriptSession(c.second).export_scenes(options, request); });
    if (c.clash.empty()) {
      EXPECT_EQ(failure, "no failure");
      continue;
    }
    EXPECT_EQ(failure, quoted(c.second) + " could not be exported: its file " +
                           quoted(day / c.clash) +
                           " would replace the file of that name exported from " + quoted(first) +
                           "; export it into another folder");
    // The first script's files must be as they were, in number and in content.
    EXPECT_EQ(read_file(day / (c.group_folders ? "1-10/Pilot SC1.txt" : "Pilot SC1.txt")), one);
    EXPECT_EQ(test::names_in(c.group_folders ? day / "1-10" : day),
              (std::vector<std::string>{"Pilot SC1.txt", "Pilot SC3.txt"}));
    // Exporting the first script again would name the second one if the failed export had marked
    // the folder. The record in the request holds this very script, which is no clash.
    EXPECT_EQ(ScriptSession(first).export_scenes(options, request).shared_with, "")
        << "the failed export left its mark";
  }
}

// The first export into a folder tells of the files of its names that stood there before: the
// user's own, perhaps. The folder then bears its mark, and later exports tell nothing.
TEST_F(SceneExportTest, FirstExportTellsOfFilesOfItsNamesThatStoodInTheFolder) {
  write_file(folder_ / "Pilot SC3.txt", "the user's notes");
  write_file(folder_ / "Pilot SC1.txt", "more notes");
  ExportRequest into_own_folder;
  into_own_folder.output_folder = folder_;
  const ExportSummary first =
      export_script("1 INT. A\n2 INT. B\n3 INT. C\n", kNoFolders, into_own_folder);
  // A count of 0 is excused only when a mark cannot be kept either. The trial mark is set only in
  // that case, so it does not disturb the mark that the second export relies on.
  if (first.replaced_unmarked_count == 0 && !mark_as_an_earlier_version_did(folder_, "x")) {
    GTEST_SKIP() << "the file system keeps no extended attributes";
  }
  EXPECT_EQ(first.replaced_unmarked_count, 2u);
  // Scene 3's file was made first here, yet scene 1's is named: the order is that of the export
  // and not of the files' age.
  EXPECT_EQ(first.first_replaced_unmarked, folder_ / "Pilot SC1.txt");
  // The scene files are still there and are replaced again, but the mark now shows whose they are,
  // so none are counted.
  EXPECT_EQ(export_script("1 INT. A\n2 INT. B\n3 INT. C\n", kNoFolders, into_own_folder)
                .replaced_unmarked_count,
            0u);

  // The output folder is new to the export and has no mark, and the file of the same name lies one
  // level down, in a ten-scene folder that counts as well.
  fs::create_directories(output_folder() / "1-10");
  write_file(output_folder() / "1-10" / "Pilot SC2.txt", "notes");
  const ExportSummary ten = export_script("1 INT. A\n2 INT. B\n", kAllOn);
  EXPECT_EQ(ten.replaced_unmarked_count, 1u);
  EXPECT_EQ(ten.first_replaced_unmarked, output_folder() / "1-10" / "Pilot SC2.txt");
}

// A folder of the given path length: the base and folders of 200 bytes or fewer below it.
fs::path folder_of_length(const fs::path& base, std::size_t length) {
  fs::path folder = base;
  while (folder.native().size() < length) {
    // The 1 is the slash that joining adds.
    const std::size_t left = length - folder.native().size() - 1;
    // Taking 150 while more than 200 bytes are left keeps room for a last name: 201 left becomes
    // 201 - 150 - 1 = 50. Taking 200 there would leave none, and the path could then grow only by
    // a bare slash.
    folder /= std::string(std::min<std::size_t>(left, left > 200 ? 150 : 200), 'd');
  }
  fs::create_directories(folder);
  return folder;
}

// The files' paths may be longer than the system takes, when the folders of the export are not:
// an output folder of 4,007 bytes, a script path of 4,081 bytes. Every file is written, and no
// temporary file is left.
TEST_F(SceneExportTest, PathsLongerThanTheSystemTakesAreNoFailure) {
  const fs::path saved = fs::current_path();
  for (const bool long_script : {false, true}) {
    SCOPED_TRACE(long_script ? "script path of 4081 bytes" : "output folder of 4007 bytes");
    fs::remove_all(folder_ / "d");
    // "/Pilot.txt" takes the 10 bytes. Below that folder, "/Pilot (Tavrin)", "/1-10" and "/Pilot
    // SC1.txt" add 15 + 5 + 14, so a scene file's path comes to 4105 bytes, past the 4096 that
    // Linux allows.
    const fs::path deep = folder_of_length(folder_ / "d", long_script ? 4081 - 10 : 4007);
    ExportRequest request;
    fs::path script = script_, output = deep;
    if (long_script) {
      script = deep / "Pilot.txt";
      output = deep / "Pilot (Tavrin)";
      ASSERT_EQ(script.native().size(), 4081u);
    } else {
      request.output_folder = deep;
    }
    write_file(script, kPilot);

    const ExportSummary summary = ScriptSession(script).export_scenes(kAllOn, request);
    EXPECT_EQ(summary.created_files.size(), 3u);
    // The files are listed from the folder next to them with short relative paths, because their
    // full paths may be too long to open.
    fs::current_path(output.parent_path());
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(output.filename())) {
      found.push_back(entry.path().lexically_relative(output.filename()).string());
    }
    fs::current_path(saved);
    std::sort(found.begin(), found.end());
    // Folders are listed as well as files, so any leftover temporary file would show up here.
    EXPECT_EQ(found, (std::vector<std::string>{"1-10", "1-10/Pilot SC1.txt", "1-10/Pilot SC2.txt",
                                               "1-10/Pilot SC4.txt"}));
  }
}

#if defined(__linux__)
// What the export says on a read-only file system, run in a process of its own that mounts one;
// nothing when no such file system can be mounted here.
std::optional<std::string> failure_on_read_only_file_system(const fs::path& mount_point,
                                                            const fs::path& script) {
  // The child sends its message through this pipe, as nothing it changes in its own memory reaches
  // the parent.
  int answer[2];
  if (::pipe(answer) != 0) {
    return std::nullopt;
  }
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(answer[0]);
    // A private mount namespace needs privileges; where they are lacking, a new user namespace may
    // grant them. The root is then made private, so that the mount below stays in the child and
    // vanishes with it. Any step that fails skips the rest.
    const bool mounted =
        (::unshare(CLONE_NEWNS) == 0 || ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0) &&
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
        ::mount("tavrin", mount_point.c_str(), "tmpfs", MS_RDONLY, nullptr) == 0;
    if (mounted) {
      ExportRequest request;
      request.output_folder = mount_point / "out";
      const std::string failure =
          test::failure_of([&] { ScriptSession(script).export_scenes(kAllOn, request); });
      // The child then leaves with _exit, which runs no destructors or exit handlers: the
      // temporary folder and the test run belong to the parent. The exit code tells whether the
      // mount worked.
      std::ignore = ::write(answer[1], failure.data(), failure.size());
    }
    ::_exit(mounted ? 0 : 1);
  }
  ::close(answer[1]);
  std::string failure;
  char buffer[512];
  // Reading ends when no process holds the write end any more, so the parent has to close its own
  // copy before this loop or it would wait for ever.
  for (ssize_t got; (got = ::read(answer[0], buffer, sizeof buffer)) > 0;) {
    failure.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(answer[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  // A child that ended by a signal counts as no answer too, as does one that could not mount.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return std::nullopt;
  }
  return failure;
}

// The failure gives the reason of the step that failed, not that of a later look.
TEST_F(SceneExportTest, ReadOnlyFileSystemIsTheReason) {
  write_file(script_, kPilot);
  fs::create_directory(folder_ / "rofs");
  const std::optional<std::string> failure =
      failure_on_read_only_file_system(folder_ / "rofs", script_);
  if (!failure) {
    GTEST_SKIP() << "no file system can be mounted here";
  }
  EXPECT_EQ(*failure, quoted(folder_ / "rofs" / "out") +
                          " could not be created as a folder: Read-only file system");
}
#endif

// An export holds the folders of a batch's files open until it commits them: a script of many
// ten-scene folders stays within the descriptors that a process may open.
TEST_F(SceneExportTest, ManyTenSceneFoldersStayWithinTheOpenFilesAllowed) {
  std::string text;
  // Scenes 1, 11, 21 and so on up to 2991 make 300 folders with one file each, more than the 280
  // descriptors allowed below.
  for (int scene = 1; scene <= 3000; scene += 10) {
    text += std::to_string(scene) + " INT. ROOM\n";
  }
  rlimit saved{};
  ::getrlimit(RLIMIT_NOFILE, &saved);
  // Lowers the soft limit alone and does not raise one that is already smaller. The hard limit
  // stays, so an unprivileged process can set the old value back.
  const rlimit few{std::min<rlim_t>(saved.rlim_cur, 280), saved.rlim_max};
  ::setrlimit(RLIMIT_NOFILE, &few);
  // A failure is caught as text, so that the limit is restored before anything is checked.
  const std::string failure = test::failure_of([&] { export_script(text, kAllOn); });
  ::setrlimit(RLIMIT_NOFILE, &saved);
  EXPECT_EQ(failure, "no failure");
  EXPECT_EQ(files_on_disk().size(), 300u);
}

// A file name that the system would refuse stops the export before it writes anything.
TEST_F(SceneExportTest, FileNameTooLongIsRefusedBeforeAnyFileIsWritten) {
  const fs::path script = folder_ / (std::string(220, 'P') + ".txt");
  // The name would take 220 + 3 + 41 + 4 = 268 bytes with " SC" and the extension, more than the
  // 255 that common file systems allow. The message shows the first 40 of the 41 characters.
  const std::string scene = "2" + std::string(40, 'A');
  write_file(script, "1 INT. A\n" + scene + " INT. B\n");
  EXPECT_EQ(test::failure_of([&] {
              ScriptSession(script).export_scenes(option_flags(true, false, false, true));
            }),
            "The scene number \"" + scene.substr(0, 40) +
                "...\" (41 characters) is too long to name a scene file; it may take at most 23 "
                "bytes");
  // Scene 1 has a valid name and comes first, yet not even the output folder exists: all names are
  // checked beforehand.
  EXPECT_EQ(test::names_in(folder_), std::vector<std::string>{script.filename().string()});
}

// Nor does a ten-scene folder whose name the system would refuse: its scene number passes the
// analysis, and the export stops before the output folder is made.
TEST_F(SceneExportTest, FolderNameTooLongIsRefusedBeforeAnyFileIsWritten) {
  // A ten-scene folder is named by two bounds, here of 128 digits each, and with the hyphen that
  // makes 257 bytes.
  const std::string scene(128, '7');
  write_file(script_, "1 INT. A\n" + scene + " INT. B\n");
  EXPECT_EQ(test::failure_of([&] { ScriptSession(script_).export_scenes(kAllOn); }),
            "The scene number \"" + scene.substr(0, 40) +
                "...\" (128 characters) is too long to name its ten-scene folder; its number may "
                "have at most 126 digits");
  EXPECT_EQ(test::names_in(folder_), std::vector<std::string>{script_.filename().string()});
  // The same script exports without ten-scene folders, because a file name holds the number only
  // once.
  EXPECT_EQ(ScriptSession(script_).export_scenes(kNoFolders).created_files.size(), 2u);
}

// Nor does a link in place of a folder that the export creates or enters redirect its files: the
// export stops at the link, names it, and writes nothing through it.
TEST_F(SceneExportTest, LinkInPlaceOfAnOutputFolderIsRefused) {
  const fs::path outside = folder_ / "outside";
  const struct {
    const char* name;
    std::string link;  // relative to the script's folder
    std::string target;
  } cases[] = {
      {"output folder", "Pilot (Tavrin)", "outside"},
      {"ten-scene folder", "Pilot (Tavrin)/1-10", "../outside"},
      {"dangling link", "Pilot (Tavrin)/1-10", "../nowhere"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // When the output folder is itself the link from the case before, this removes the link and
    // not what it points to.
    fs::remove_all(output_folder());
    fs::remove_all(outside);
    fs::create_directories(outside);
    const fs::path link = folder_ / c.link;
    fs::create_directories(link.parent_path());
    fs::create_directory_symlink(c.target, link);

    EXPECT_EQ(test::failure_of([&] { export_script(kPilot, kAllOn); }),
              quoted(link) +
                  " is a symbolic link; Tavrin does not write through links in its output folder");
    EXPECT_TRUE(fs::is_empty(outside));
    EXPECT_TRUE(fs::is_symlink(link));
  }
}

// The temporary files of an export killed before its renames go with the next export into the
// same folders; nothing else goes, and no other folder is touched.
TEST_F(SceneExportTest, LeftoversOfKilledExportsGoFromTheFoldersItWrites) {
  // The name carries a process id. One belongs to a process that has ended, so its file may go;
  // the other belongs to this test's parent, which still runs, so its file must stay.
  const std::string leftover = ".tavrin-" + std::to_string(test::ended_process_id()) + "-7.tmp";
  const std::string running = ".tavrin-" + std::to_string(::getppid()) + "-7.tmp";
  // The empty name stands for the output folder itself. The script's scenes end at 4, so 11-20 is
  // not written to and keeps its leftover.
  for (const char* folder : {"", "1-10", "11-20"}) {
    fs::create_directories(output_folder() / folder);
    write_file(output_folder() / folder / leftover, std::string(1000, 'x'));
  }
  write_file(output_folder() / running, "in use");
  write_file(output_folder() / "notes.txt", "kept");
  write_file(folder_ / leftover, "not the export's folder");

  export_script(kPilot, kAllOn);
  const std::vector<std::string> expected = {running,
                                             "1-10/Pilot SC1.txt",
                                             "1-10/Pilot SC2.txt",
                                             "1-10/Pilot SC4.txt",
                                             "11-20/" + leftover,
                                             "notes.txt"};
  EXPECT_EQ(files_on_disk(), expected);
  EXPECT_TRUE(fs::exists(folder_ / leftover));
}

// What the export reports as written is on disk, after a failure as well.
TEST_F(SceneExportTest, WrittenFilesAreOnDiskWhenTheExportEnds) {
  for (const bool fails : {false, true}) {
    SCOPED_TRACE(fails);
    fs::remove_all(output_folder());
    if (fails) {
      fs::create_directories(output_folder() / "1-10");
      write_file(output_folder() / "1-10" / "Pilot SC4.txt", "protected");
      // Blocks the last of the three files, so the export fails after two have been written.
      fs::permissions(output_folder() / "1-10" / "Pilot SC4.txt", fs::perms::owner_read);
    }
    const test::SyncRecorder recorder(folder_);
    try {
      export_script(kPilot, kAllOn);
      EXPECT_FALSE(fails);
    } catch (const EngineError&) {
      EXPECT_TRUE(fails);
    }
    // One rename per file that was finished: two before the protected file, or three in all.
    EXPECT_EQ(recorder.rename_count(), fails ? 2u : 3u);
    EXPECT_TRUE(test::renames_reached_the_disk(recorder));
  }
}

// An export commits its files in batches; a failure in a later batch keeps every file before it,
// and a cancelled export every file that it wrote, on disk and without a temporary file left.
TEST_F(SceneExportTest, BatchesKeepEveryFileBeforeAFailureOrCancel) {
  // With 4 files per commit, file 23 falls into the sixth batch, after 21 and 22. The cancel after
  // 10 also comes in mid-batch, two files past the second commit. Both ends thus leave a batch
  // that is only partly filled and still has to be committed.
  constexpr std::size_t kScenes = 30, kPerCommit = 4, kProtected = 23, kCancelledAfter = 10;
  std::string text;
  for (std::size_t scene = 1; scene <= kScenes; ++scene) {
    text += std::to_string(scene) + " INT. ROOM\n";
  }
  write_file(script_, text);
  const ScriptSession session(script_);
  // The file names come from kNoFolders, so scene 23 stands directly in the output folder.
  const fs::path protected_file =
      output_folder() / ("Pilot SC" + std::to_string(kProtected) + ".txt");
  enum class End { complete, failure, cancel };
  for (const End end : {End::complete, End::failure, End::cancel}) {
    SCOPED_TRACE(static_cast<int>(end));
    fs::remove_all(output_folder());
    if (end == End::failure) {
      fs::create_directories(output_folder());
      write_file(protected_file, "protected");
      fs::permissions(protected_file, fs::perms::owner_read);
    }
    ExportProgress progress;
    progress.files_per_commit = kPerCommit;
    std::size_t written = 0;
    progress.report = [&](std::size_t files, std::size_t) { written = files; };
    // The export is asked to stop once its own report has reached the tenth file, so the point of
    // the cancel does not depend on timing.
    progress.cancelled = [&] { return end == End::cancel && written == kCancelledAfter; };
    const test::SyncRecorder recorder(folder_);
    try {
      const ExportSummary summary = session.export_scenes(kNoFolders, {}, progress);
      EXPECT_NE(end, End::failure);
      // A cancel is no failure: the export returns a summary of the files it wrote and sets the
      // flag, whereas the protected file makes it throw.
      EXPECT_EQ(summary.cancelled, end == End::cancel);
      EXPECT_EQ(summary.created_files.size(), end == End::cancel ? kCancelledAfter : kScenes);
    } catch (const EngineError&) {
      EXPECT_EQ(end, End::failure);
    }
    // On failure 22 files are renamed, those before file 23, and the batch that was open at that
    // moment is included.
    const std::size_t renamed = end == End::complete  ? kScenes
                                : end == End::failure ? kProtected - 1
                                                      : kCancelledAfter;
    EXPECT_EQ(recorder.rename_count(), renamed);
    EXPECT_TRUE(test::renames_reached_the_disk(recorder));
    // After a failure the protected file itself also stands in the folder, hence one more than was
    // renamed.
    EXPECT_EQ(files_on_disk().size(), end == End::failure ? renamed + 1 : renamed);
    // Scene 7 lies before both the cancel and the failure, so its file must be whole however the
    // export ended.
    EXPECT_EQ(read_file(output_folder() / "Pilot SC7.txt"), scene_file({"7 INT. ROOM"}));
  }
}

// An export that writes no file tells why: what it was to export is omitted, or no longer in the
// script.
TEST_F(SceneExportTest, ExportWithoutFilesTellsWhy) {
  const std::string script = "1 OMITTED 1\n2 OMITTED 2\n3 INT. A\n";
  const struct {
    std::vector<std::string> chosen_rows;
    std::size_t omitted;
    std::vector<std::string> missing;
    std::string reason;
  } cases[] = {
      {{"1", "2"}, 2, {}, "the scenes to export are all omitted"},
      {{"7", "9"}, 0, {"7", "9"}, "the chosen scenes are no longer in the script (7, 9)"},
      {{"1", "9"},
       1,
       {"9"},
       "the chosen scenes are omitted, and \"Ignore omitted scenes\" is on, or no longer in the "
       "script (9)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    ExportRequest chosen;
    chosen.chosen_rows = c.chosen_rows;
    const ExportSummary summary = export_script(script, kNoFolders, chosen);
    EXPECT_TRUE(summary.created_files.empty());
    // The two causes are reported apart: omitted parts as a count, rows not found by their keys.
    EXPECT_EQ(summary.omitted_part_count, c.omitted);
    EXPECT_EQ(summary.missing_rows, c.missing);
  }
}

}  // namespace
}  // namespace tavrin
