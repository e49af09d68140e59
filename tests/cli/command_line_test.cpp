/*
 * Runs the command line as a user would: a test writes scripts into a temporary folder, passes an
 * argument list to run_command and compares the exit status, both output streams and often the
 * names left on disk with exact expectations. The fixtures build on CommandLineTest and share its
 * folder, its script writer and its run helper. Scripts are written before the run that names
 * them, because the arguments carry their paths. Three statuses are told apart: 0 for success, 1
 * when a script fails and 2 when the arguments themselves are refused.
 */
#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/run_command.h"
#include "tests/support/pilot_script.h"
#include "tests/support/test_files.h"

namespace tavrin::cli {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test::names_in;
using test::write_file;

using test::kPilot;

// Neither heading has a scene number, so a run has to number them itself, 1 and 2 in script order.
// The part after the second double hyphen does not reach the Location column, where the first
// scene is just OFFICE.
const std::string kUnnumbered =
    "INT -- OFFICE -- DAY\nPhones ring.\n\nEXT -- ROOF -- NIGHT\nWind.\n";

class CommandLineTest : public ::testing::Test {
 protected:
  // Returns the full path in the form the arguments need. The bytes go to write_file as given,
  // which lets a test write text that is not valid UTF-8.
  std::string script(const std::string& name, const std::string& bytes) {
    write_file(folder_ / name, bytes);
    return (folder_ / name).string();
  }

  // The error stream counts as no terminal unless a test asks for one, so the error text can be
  // compared whole, without progress lines in it.
  static Outcome run(const std::vector<std::string>& arguments, bool err_is_terminal = false) {
    return run_command(arguments, err_is_terminal);
  }

  // Where an export goes without --output: beside the script, under its name without the
  // extension. Pilot.txt therefore gives "Pilot (Tavrin)" in the temporary folder.
  std::string output_folder(const std::string& base_name) const {
    return (folder_ / (base_name + " (Tavrin)")).string();
  }

  // Must stay declared before folder_: members are initialised in the order of declaration, and
  // folder_ takes its path from this one.
  test::TemporaryFolder temporary_{"tavrin-cli"};
  const fs::path folder_ = temporary_.path();
};

// Each created file's path relative to the output folder, from the JSON of one export.
std::vector<std::string> created_paths(const std::string& json_line) {
  // Takes the output of a single script. Parsing allows the final newline but throws on a second
  // object, so the output of several scripts has to be split into lines first.
  const json exported = json::parse(json_line);
  std::vector<std::string> paths;
  // The parsed object is const, so operator[] cannot add a missing key; created_files and
  // output_folder both have to be there.
  for (const json& file : exported["created_files"]) {
    // The relative path is worked out from the text alone, without touching the disk. With the
    // output folder "/t/Pilot (Tavrin)", the file "/t/Pilot (Tavrin)/1-10/Pilot SC1.txt" becomes
    // "1-10/Pilot SC1.txt", which keeps the changing temporary path out of the expectations.
    paths.push_back(fs::path(file["path"].get<std::string>())
                        .lexically_relative(exported["output_folder"].get<std::string>())
                        .string());
  }
  return paths;
}

TEST_F(CommandLineTest, ListShowsTheTableAndTheInfoLine) {
  const Outcome explicit_numbers = run({"list", script("Pilot.txt", kPilot)});
  EXPECT_EQ(explicit_numbers.status, 0);
  // A column is as wide as its widest cell or its heading, plus two spaces: "KITCHEN - DAY" has 13
  // characters, so Pages starts 15 after Location. Rows end at their last filled cell, without
  // trailing blanks. The omitted scene 3 counts towards the total of 4, while 2 and 2A share one
  // row.
  EXPECT_EQ(explicit_numbers.out,
            "Scene#  I/E   Location       Pages  Page  Parts           Omitted\n"
            "1       INT.  KITCHEN - DAY  ~1/8   1\n"
            "2       EXT.  GARDEN - DAY   ~2/8   1     2, 2A\n"
            "3             OMITTED        0      1                     yes\n"
            "4       INT.  CAR - NIGHT    ~2/8   1     4pt1/2, 4pt2/2\n"
            "\n"
            "Total scenes: 4\n");
  EXPECT_EQ(explicit_numbers.err, "");

  // The same command on a script without numbers: the total line gains its suffix, and Location
  // shrinks to the width of its heading because OFFICE is shorter.
  const Outcome auto_numbering = run({"list", script("Notes.txt", kUnnumbered)});
  EXPECT_EQ(auto_numbering.out,
            "Scene#  I/E   Location  Pages  Page  Parts  Omitted\n"
            "1       INT.  OFFICE    ~1/8   1\n"
            "2       EXT.  ROOF      ~1/8   1\n"
            "\n"
            "Total scenes: 2 (auto-numbered)\n");
}

TEST_F(CommandLineTest, ListAsJsonHasTheRowsWithTheirKeysInOrder) {
  const Outcome listed = run({"list", "--json", script("Pilot.txt", kPilot)});
  EXPECT_EQ(listed.status, 0);
  // Compared as text because parsing would lose the order of the keys, which nlohmann's default
  // object type sorts by name. The page length stands here as plain "2/8" with "estimated":true,
  // where the table writes "~2/8".
  EXPECT_EQ(
      listed.out,
      R"({"has_explicit_numbers":true,"rows":[)"
      R"({"scene":"1","int_ext":"INT.","location":"KITCHEN - DAY","parts":"","omitted":false,)"
      R"("eighths":1,"pages":"1/8","page":"1","set":"KITCHEN","time_of_day":"DAY",)"
      R"("time_inherited":false,"cast":[],"estimated":true,"revised":false,"revision_colour":"",)"
      R"("revised_lines":0},)"
      R"({"scene":"2","int_ext":"EXT.","location":"GARDEN - DAY","parts":"2, 2A","omitted":false,)"
      R"("eighths":2,"pages":"2/8","page":"1","set":"GARDEN","time_of_day":"DAY",)"
      R"("time_inherited":false,"cast":[],"estimated":true,"revised":false,"revision_colour":"",)"
      R"("revised_lines":0},)"
      R"({"scene":"3","int_ext":"","location":"OMITTED","parts":"","omitted":true,)"
      R"("eighths":0,"pages":"0","page":"1","set":"","time_of_day":"",)"
      R"("time_inherited":false,"cast":[],"estimated":true,"revised":false,"revision_colour":"",)"
      R"("revised_lines":0},)"
      R"({"scene":"4","int_ext":"INT.","location":"CAR - NIGHT","parts":"4pt1/2, 4pt2/2",)"
      R"("omitted":false,"eighths":2,"pages":"2/8","page":"1","set":"CAR","time_of_day":"NIGHT",)"
      R"("time_inherited":false,"cast":[],"estimated":true,"revised":false,"revision_colour":"",)"
      R"("revised_lines":0}],"warnings":[]})"
      "\n");
  // Without scenes the rows and warnings are still present as empty arrays, so a reader of the
  // JSON need not handle absent keys.
  EXPECT_EQ(run({"list", "--json", script("Prose.txt", "No heading here.\n")}).out,
            R"({"has_explicit_numbers":false,"rows":[],"warnings":[]})"
            "\n");
}

TEST_F(CommandLineTest, ListOfAScriptWithoutScenesIsAnEmptyList) {
  // Listing no scenes is a success with status 0, whereas exporting the same text counts as a
  // failure in SeveralScriptsTest.
  const Outcome listed = run({"list", script("Prose.txt", "No heading here.\n")});
  EXPECT_EQ(listed.status, 0);
  EXPECT_EQ(listed.out,
            "Scene#  I/E  Location  Pages  Page  Parts  Omitted\n\n"
            "Total scenes: 0 (auto-numbered)\n");
}

TEST_F(CommandLineTest, ListOfAMissingScriptFailsWithTheEnginesDescription) {
  // This path is never written. The arguments are well formed, so the outcome is status 1 for a
  // failed script and not 2 for a usage error.
  const std::string missing = (folder_ / "Missing.txt").string();
  const Outcome listed = run({"list", missing});
  EXPECT_EQ(listed.status, 1);
  EXPECT_EQ(listed.out, "");
  EXPECT_EQ(listed.err,
            "tavrin-cli: " + missing + ": could not be read: No such file or directory\n");
}

TEST_F(CommandLineTest, ExportPrintsTheWindowsReport) {
  const Outcome exported = run({"export", script("Pilot.txt", kPilot)});
  EXPECT_EQ(exported.status, 0);
  // The five parts are 1, 2, 2A, 4pt1/2 and 4pt2/2, bundled by scene into three files. Scene 3 is
  // omitted and adds neither a file nor a part. The report here ends with a newline that
  // export_report itself does not write.
  EXPECT_EQ(exported.out,
            "Export completed!\n\n"
            "Total scene files created: 3\n"
            "Total scene parts processed: 5\n\n"
            "Sample files:\n"
            "\u2022 Pilot SC1.txt\n"
            "\u2022 Pilot SC2.txt (combined: 2, 2A)\n"
            "\u2022 Pilot SC4.txt (combined: 4pt1/2, 4pt2/2)\n\n"
            "Files saved in:\n" +
                output_folder("Pilot") + "\n");
  EXPECT_EQ(exported.err, "");
  EXPECT_EQ(names_in(fs::path(output_folder("Pilot")) / "1-10"),
            (std::vector<std::string>{"Pilot SC1.txt", "Pilot SC2.txt", "Pilot SC4.txt"}));
}

TEST_F(CommandLineTest, ExportCutsInTheNumberingModeOfItsAnalysis) {
  const Outcome exported = run({"export", "--json", script("Notes.txt", kUnnumbered)});
  EXPECT_EQ(exported.status, 0);
  EXPECT_EQ(created_paths(exported.out),
            (std::vector<std::string>{"1-10/Notes SC1.txt", "1-10/Notes SC2.txt"}));
  // The JSON summary has no key for the numbering mode, so a second run without --json checks the
  // note. It exports into the folder that the first run has already filled.
  EXPECT_NE(run({"export", script("Notes.txt", kUnnumbered)})
                .out.find("\nNote: Scenes were auto-numbered (no scene numbers detected in "
                          "script)\n"),
            std::string::npos);
}

TEST_F(CommandLineTest, ExportAsJsonHasTheSummaryWithItsKeysInOrder) {
  const std::string pilot = script("Pilot.txt", kPilot);
  const std::string folder = output_folder("Pilot");
  // Choosing scene 2 also brings its lettered part 2A, hence one group with two parts. With
  // --no-folders the file stands directly in the output folder, without "1-10" in its path.
  const Outcome exported = run({"export", "--json", "--no-folders", "--scenes", "2", pilot});
  EXPECT_EQ(exported.status, 0);
  // The paths are pasted into the expected JSON without escaping, so the temporary path must hold
  // no quotes or backslashes.
  EXPECT_EQ(exported.out, R"({"script":")" + pilot + R"(","output_folder":")" + folder +
                              R"(","group_count":1,"part_count":2,"created_files":[{"path":")" +
                              folder +
                              R"(/Pilot SC2.txt","part_count":2,"scene_numbers":["2","2A"]}],)"
                              R"("warnings":[]})"
                              "\n");
}

// Warnings go to standard error and into the JSON, and change no exit status.
TEST_F(CommandLineTest, WarningsOfTheAnalysisAreToldAndChangeNothingElse) {
  const std::string notes =
      script("Notes.txt", "1 INT. HALL 1\nINT. KITCHEN - DAY\nTea.\n1 EXT. ROAD 1\n");
  const std::string unnumbered =
      "1 heading without a scene number stays part of the scene before it (line 2)";
  const std::string repeated = "a scene number stands on more than one heading: 1 (lines 1, 4)";
  const std::string told = "tavrin-cli: " + notes + ": warning: " + unnumbered + "\n" +
                           "tavrin-cli: " + notes + ": warning: " + repeated + "\n";
  // Ends with the closing brace because warnings is the last key in the JSON of both list and
  // export.
  const std::string json_warnings =
      R"("warnings":[")" + unnumbered + R"(",")" + repeated + R"("]})";
  // The first list is spelled out as a vector so that the compiler can deduce the element type of
  // the other three.
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{"list", notes},
                                                    {"list", "--json", notes},
                                                    {"export", "--json", notes},
                                                    {"export", notes}}) {
    SCOPED_TRACE(arguments[1]);
    const Outcome outcome = run(arguments);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, told);
    const bool json = arguments[1] == "--json";
    // Checks both directions at once: the JSON runs must contain the warnings in their output, and
    // the plain runs must not.
    EXPECT_EQ(outcome.out.find(json_warnings) != std::string::npos, json) << outcome.out;
  }
}

struct OptionsCase {
  // Becomes part of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  std::vector<std::string> options;
  std::vector<std::string> files;  // relative to the output folder, in the order of writing
};

class ExportOptionsTest : public CommandLineTest,
                          public ::testing::WithParamInterface<OptionsCase> {};

TEST_P(ExportOptionsTest, ChooseTheFilesWritten) {
  std::vector<std::string> arguments = {"export", "--json"};
  arguments.insert(arguments.end(), GetParam().options.begin(), GetParam().options.end());
  // Adds two scenes whose numbers are equal in value but differ in spelling, 012 and 12. They must
  // stay two files, and both fall into the folder 11-20.
  arguments.push_back(script("Pilot.txt", kPilot + "012 INT. ATTIC 012\n12 INT. ROOF 12\n"));
  const Outcome exported = run(arguments);
  EXPECT_EQ(exported.status, 0) << exported.err;
  EXPECT_EQ(created_paths(exported.out), GetParam().files);
}

// The cases show how the options work together. "--scenes=4,2" still writes scene 2 first, since
// files follow the script and not the list. Without multipart bundling, 4pt1/2 becomes "4pt1-2" in
// the file name, as a slash cannot stand there. The range 1-4 includes 2A, and "--scenes 12"
// matches 012 too. In LastOfAPairWins the later --folders and --ignore-omitted win, so of scenes 3
// to 12 the omitted 3 drops out and the number folders return.
INSTANTIATE_TEST_SUITE_P(
    EachOptionAndScenes, ExportOptionsTest,
    ::testing::Values(
        OptionsCase{"Defaults",
                    {},
                    {"1-10/Pilot SC1.txt", "1-10/Pilot SC2.txt", "1-10/Pilot SC4.txt",
                     "11-20/Pilot SC012.txt", "11-20/Pilot SC12.txt"}},
        OptionsCase{"KeepOmittedNoFolders",
                    {"--keep-omitted", "--no-folders"},
                    {"Pilot SC1.txt", "Pilot SC2.txt", "Pilot SC3.txt", "Pilot SC4.txt",
                     "Pilot SC012.txt", "Pilot SC12.txt"}},
        OptionsCase{"NoBundleLetteredScenesRange",
                    {"--no-bundle-lettered", "--scenes", "1-4"},
                    {"1-10/Pilot SC1.txt", "1-10/Pilot SC2.txt", "1-10/Pilot SC2A.txt",
                     "1-10/Pilot SC4.txt"}},
        OptionsCase{"NoBundleMultipartScenesWithEquals",
                    {"--no-bundle-multipart", "--scenes=4,2"},
                    {"1-10/Pilot SC2.txt", "1-10/Pilot SC4pt1-2.txt", "1-10/Pilot SC4pt2-2.txt"}},
        OptionsCase{"AllOffScenesFromZero",
                    {"--no-bundle-multipart", "--no-bundle-lettered", "--keep-omitted",
                     "--no-folders", "--scenes", "0-10"},
                    {"Pilot SC1.txt", "Pilot SC2.txt", "Pilot SC2A.txt", "Pilot SC3.txt",
                     "Pilot SC4pt1-2.txt", "Pilot SC4pt2-2.txt"}},
        OptionsCase{
            "ScenesByValue", {"--scenes", "12"}, {"11-20/Pilot SC012.txt", "11-20/Pilot SC12.txt"}},
        OptionsCase{
            "LastOfAPairWins",
            {"--no-folders", "--folders", "--keep-omitted", "--ignore-omitted", "--scenes", "3-12"},
            {"1-10/Pilot SC4.txt", "11-20/Pilot SC012.txt", "11-20/Pilot SC12.txt"}},
        // The only scene chosen is omitted: an export of nothing, as in the window.
        OptionsCase{"OnlyAnOmittedSceneChosen", {"--scenes", "3"}, {}}),
    [](const ::testing::TestParamInfo<OptionsCase>& info) { return info.param.name; });

TEST_F(CommandLineTest, OutputPutsTheFilesOfEveryScriptIntoThatFolderItself) {
  const std::string day = (folder_ / "Day 3").string();
  // The folder does not exist yet, so the export has to create it. The choice 1-2 applies to both
  // scripts, which gives two files from each.
  const Outcome exported =
      run({"export", "--json", "--no-folders", "--output", day, "--scenes", "1-2",
           script("Pilot.txt", kPilot), script("Notes.txt", kUnnumbered)});
  EXPECT_EQ(exported.status, 0) << exported.err;
  std::istringstream lines(exported.out);
  for (std::string line; std::getline(lines, line);) {
    EXPECT_EQ(json::parse(line)["output_folder"], day);
  }
  // The names are expected in alphabetical order, although the Pilot script was exported first.
  EXPECT_EQ(names_in(day), (std::vector<std::string>{"Notes SC1.txt", "Notes SC2.txt",
                                                     "Pilot SC1.txt", "Pilot SC2.txt"}));
  // No "Pilot (Tavrin)" or "Notes (Tavrin)" appears beside the scripts: --output replaces the
  // default folder.
  EXPECT_EQ(names_in(folder_), (std::vector<std::string>{"Day 3", "Notes.txt", "Pilot.txt"}));
}

TEST_F(CommandLineTest, ScenesThatChooseNothingFailAndWriteNothing) {
  const std::string pilot = script("Pilot.txt", kPilot);
  // The list is well formed but the script ends at scene 4, so nothing matches and the script
  // fails with status 1. Choosing only scene 3, which exists but is omitted, succeeds with no
  // files instead.
  const Outcome exported = run({"export", "--scenes", "5-11,13", pilot});
  EXPECT_EQ(exported.status, 1);
  EXPECT_EQ(exported.out, "");
  EXPECT_EQ(exported.err, "tavrin-cli: " + pilot + ": no scenes selected by --scenes\n");
  EXPECT_EQ(names_in(folder_), (std::vector<std::string>{"Pilot.txt"}));
}

// Six scripts of which the first and the last succeed and the four between them fail. The tests
// rely on these positions, so a new script here changes the indexes and the "of 6" counts below.
class SeveralScriptsTest : public CommandLineTest {
 protected:
  void SetUp() override {
    // Each failure has a different cause: no file, no headings, a byte that is not valid UTF-8,
    // and a PDF without a PDF's structure. The space after \xc9 also ends the escape, which would
    // otherwise swallow any hex digits that follow.
    scripts_ = {script("First.txt", kPilot),
                (folder_ / "Missing.txt").string(),
                script("Prose.txt", "No heading here.\n"),
                script("Latin1.txt", "1 INT. CAF\xc9 1\n"),
                script("Damaged.pdf", "%PDF-1.7\nnot a PDF"),
                script("Last.txt", kUnnumbered)};
  }

  // The failures on the error stream, in the order of the scripts.
  void expect_failures(const std::string& err) const {
    std::istringstream lines(err);
    std::string line;
    for (const std::size_t failed : {1, 2, 3, 4}) {
      // A fatal failure leaves this helper but not the test that called it; it also stops the
      // checks below from reading a stale line.
      ASSERT_TRUE(std::getline(lines, line));
      EXPECT_EQ(line.rfind("tavrin-cli: " + scripts_[failed] + ": ", 0), 0u) << line;
      // The prefix "tavrin-cli: " has 12 characters, so the search starts just behind the first
      // mention of the path and finds any second one.
      EXPECT_EQ(line.find(scripts_[failed], 12 + scripts_[failed].size()), std::string::npos)
          << "the script named once: " << line;
    }
    // No fifth line may follow, so each failure takes exactly one line and the successful scripts
    // add nothing.
    EXPECT_FALSE(std::getline(lines, line)) << line;
    EXPECT_NE(err.find("tavrin-cli: " + scripts_[2] +
                       ": no scenes detected; Tavrin looks for numbered headings such as "
                       "'12 INT. KITCHEN - DAY 12'"),
              std::string::npos);
    EXPECT_NE(err.find("(type words INT, EXT, EST, INT./EXT, EXT./INT, INT/EXT, EXT/INT, I/E)"),
              std::string::npos)
        << "every type word that headings are read with";
  }

  // Takes the command and its options by value and puts the six paths behind them.
  std::vector<std::string> export_arguments(std::vector<std::string> arguments) const {
    arguments.insert(arguments.end(), scripts_.begin(), scripts_.end());
    return arguments;
  }

  std::vector<std::string> scripts_;
};

TEST_F(SeveralScriptsTest, FailuresAreToldAndTheOtherScriptsStillRun) {
  const Outcome exported = run(export_arguments({"export"}));
  EXPECT_EQ(exported.status, 1);
  expect_failures(exported.err);
  const Outcome first = run({"export", scripts_.front()});
  const Outcome last = run({"export", scripts_.back()});
  // Each report ends with its own newline, so the added one makes a blank line between the two.
  // The failed scripts leave no gap, and exporting a script again on its own gives the same
  // report.
  EXPECT_EQ(exported.out, first.out + "\n" + last.out);
  EXPECT_EQ(names_in(folder_),
            (std::vector<std::string>{"Damaged.pdf", "First (Tavrin)", "First.txt", "Last (Tavrin)",
                                      "Last.txt", "Latin1.txt", "Prose.txt"}));
}

TEST_F(SeveralScriptsTest, JsonIsOneObjectPerLineForEachScriptExported) {
  const Outcome exported = run(export_arguments({"export", "--json"}));
  EXPECT_EQ(exported.status, 1);
  expect_failures(exported.err);
  std::istringstream lines(exported.out);
  std::vector<std::string> scripts;
  // An empty line would make the parser throw, so this also shows that no blank line separates the
  // objects, unlike the plain reports.
  for (std::string line; std::getline(lines, line);) {
    scripts.push_back(json::parse(line)["script"]);
  }
  EXPECT_EQ(scripts, (std::vector<std::string>{scripts_.front(), scripts_.back()}));
}

TEST_F(SeveralScriptsTest, ATerminalForErrorsGetsAProgressLineBeforeEachScript) {
  const Outcome exported = run(export_arguments({"export"}), true);
  EXPECT_EQ(exported.status, 1);
  const std::size_t second = exported.err.find("[2/6] " + scripts_[1] + "\n");
  EXPECT_EQ(exported.err.rfind("[1/6] " + scripts_[0] + "\n[2/6] ", 0), 0u) << exported.err;
  EXPECT_EQ(exported.err.find("tavrin-cli: " + scripts_[1] + ": "),
            second + ("[2/6] " + scripts_[1] + "\n").size());
  EXPECT_NE(exported.err.find("\n[6/6] " + scripts_[5] + "\n"), std::string::npos);
}

TEST_F(CommandLineTest, NoProgressLineForOneScriptOrWithoutATerminal) {
  const std::string pilot = script("Pilot.txt", kPilot);
  EXPECT_EQ(run({"export", pilot}, true).err, "");
  // Naming one script twice counts as two scripts, so here it is the missing terminal alone that
  // keeps the progress away.
  EXPECT_EQ(run({"export", pilot, pilot}, false).err, "");
}

class UsageErrorTest : public CommandLineTest,
                       public ::testing::WithParamInterface<std::vector<std::string>> {};

TEST_P(UsageErrorTest, EndsWithStatusTwoBeforeAnyScriptIsRead) {
  std::vector<std::string> arguments = GetParam();
  // The parameters are created before any fixture has a folder, so SCRIPT stands in for a path
  // until now. With a readable script in its place, the refusal can come only from the other
  // arguments.
  for (std::string& argument : arguments) {
    if (argument == "SCRIPT") {
      argument = script("Pilot.txt", kPilot);
    }
  }
  const Outcome refused = run(arguments);
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err.rfind("tavrin-cli: ", 0), 0u) << refused.err;
  EXPECT_NE(refused.err.find("\nRun with --help for more information.\n"), std::string::npos);
  // The one name allowed is Pilot.txt itself; cases without SCRIPT leave the folder empty.
  EXPECT_LE(names_in(folder_).size(), 1u);  // no output folder
}

// The scene lists refused are those that are empty, not numeric, open-ended, negative, backwards,
// or that hold an empty item or a space. Giving --scenes twice is an error too, unlike the paired
// switches, where the last one wins. For breakdown, --csv excludes both --json and --cast.
INSTANTIATE_TEST_SUITE_P(
    Arguments, UsageErrorTest,
    ::testing::Values(std::vector<std::string>{}, std::vector<std::string>{"SCRIPT"},
                      std::vector<std::string>{"split", "SCRIPT"}, std::vector<std::string>{"list"},
                      std::vector<std::string>{"export"},
                      std::vector<std::string>{"list", "SCRIPT", "SCRIPT"},
                      std::vector<std::string>{"list", "--folders", "SCRIPT"},
                      std::vector<std::string>{"export", "--bundle", "SCRIPT"},
                      std::vector<std::string>{"export", "--json=maybe", "SCRIPT"},
                      std::vector<std::string>{"export", "SCRIPT", "--scenes"},
                      std::vector<std::string>{"export", "--scenes", "", "SCRIPT"},
                      std::vector<std::string>{"export", "--scenes", "a", "SCRIPT"},
                      std::vector<std::string>{"export", "--scenes", "1-", "SCRIPT"},
                      std::vector<std::string>{"export", "--scenes=-3", "SCRIPT"},
                      std::vector<std::string>{"export", "--scenes", "1,,2", "SCRIPT"},
                      std::vector<std::string>{"export", "--scenes", "5-3", "SCRIPT"},
                      std::vector<std::string>{"export", "--scenes", "1, 2", "SCRIPT"},
                      std::vector<std::string>{"export", "--scenes", "1", "--scenes", "2",
                                               "SCRIPT"},
                      std::vector<std::string>{"breakdown"},
                      std::vector<std::string>{"breakdown", "--csv", "--json", "SCRIPT"},
                      std::vector<std::string>{"breakdown", "--csv", "--cast", "SCRIPT"},
                      std::vector<std::string>{"breakdown", "--scenes", "x", "SCRIPT"}));

TEST_F(CommandLineTest, AScenesMistakeIsNamedOnTheErrorStream) {
  // The message quotes the faulty range and shows a valid form, so the user can mend it without
  // opening the help.
  EXPECT_EQ(run({"export", "--scenes", "8-2", script("Pilot.txt", kPilot)}).err,
            "tavrin-cli: --scenes: the range \"8-2\" runs backwards; give scene numbers and "
            "ranges such as 12,14-20\nRun with --help for more information.\n");
}

TEST_F(CommandLineTest, HelpAndVersionSucceedOnStandardOutput) {
  const Outcome version = run({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, std::string("tavrin-cli ") + TAVRIN_PROJECT_VERSION + "\n");

  const Outcome help = run({"--help"});
  // Help that was asked for is a success on standard output, while a run without any arguments is
  // a usage error with status 2.
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Usage: tavrin-cli"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("Exit status: 0 when every script succeeded, 1 when any failed, 2 for "
                          "a usage error."),
            std::string::npos)
      << help.out;

  const Outcome export_help = run({"export", "--help"});
  EXPECT_EQ(export_help.status, 0);
  // Only looks for the option names, so the wording and layout of the help may change freely.
  for (const char* option : {"--keep-omitted", "--no-bundle-multipart", "--no-bundle-lettered",
                             "--no-folders", "--scenes", "--json", "one JSON"}) {
    EXPECT_NE(export_help.out.find(option), std::string::npos) << option;
  }
  const Outcome breakdown_help = run({"breakdown", "--help"});
  EXPECT_EQ(breakdown_help.status, 0);
  for (const char* option : {"--csv", "--json", "--cast", "--scenes",
                             "Scene,I/E,Set,Time of day,Pages,Eighths,Page,Cast,Omitted,Row"}) {
    EXPECT_NE(breakdown_help.out.find(option), std::string::npos) << option;
  }
  EXPECT_NE(help.out.find("breakdown"), std::string::npos);
  EXPECT_EQ(help.err + export_help.err + breakdown_help.err, "");
}

}  // namespace
}  // namespace tavrin::cli
