// tavrin-cli breakdown: its table and totals, its CSV and JSON, the cast report, several scripts
// and the scenes chosen.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/run_command.h"
#include "tests/support/test_files.h"

namespace tavrin::cli {
namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

// Typed as a shooting script: a set with a comma, cues with extensions, a speech in quotes, a
// part whose time goes on from the one before, an omitted scene and a set that a spreadsheet
// would take for a formula.
const std::string kKitchen =
    "TITLE\n\n"
    "1 INT. HOUSE, KITCHEN - NIGHT 1\nMara waits.\n\n"
    "                    MARA (V.O.)\n          Say \"when\".\n\n"
    "                    JOHN\n          When.\n\n"
    "1A INT. HALL - CONTINUOUS 1A\nSteps.\n\n"
    "                    MARA (CONT'D)\n          Again.\n\n"
    "2 OMITTED 2\n\n"
    "3 EXT. =BEACH - DAWN 3\nWaves.\n";

// Each test gets its own temporary folder with two scripts, one with numbered headings and one
// without numbers.
class BreakdownCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::write_file(kitchen_, kKitchen);
    // These headings have no numbers, so the scenes are numbered by their place: the office is
    // scene 1, which `--scenes 1` picks further down.
    test::write_file(notes_, "INT -- OFFICE -- DAY\nPhones ring.\n\nEXT -- ROOF -- NIGHT\nWind.\n");
  }

  static Outcome run(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "breakdown");
    return run_command(arguments);
  }

  // Declared before the two paths because members are initialised in order of declaration, and
  // both paths are built from this folder.
  test::TemporaryFolder temporary_{"tavrin-breakdown"};
  const std::string kitchen_ = (temporary_.path() / "Kitchen.txt").string();
  const std::string notes_ = (temporary_.path() / "Notes.txt").string();
};

TEST_F(BreakdownCommandTest, TableHasALinePerHeadingAndTheTotals) {
  const Outcome shown = run({kitchen_});
  EXPECT_EQ(shown.status, 0);
  // Scene 1A says CONTINUOUS and takes NIGHT from scene 1, and it shares row 1 with it. Three
  // scenes of 1/8 make 3/8, as the omitted one adds 0. That scene also counts under no time of
  // day: 2 nights and 1 dawn cover the other three.
  EXPECT_EQ(shown.out,
            "Scene  I/E   Set             Time of day  Pages  Page  Cast        Omitted  Row\n"
            "1      INT.  HOUSE, KITCHEN  NIGHT        ~1/8   1     MARA, JOHN           1\n"
            "1A     INT.  HALL            NIGHT        ~1/8   1     MARA                 1\n"
            "2                                         0      1                 yes      2\n"
            "3      EXT.  =BEACH          DAWN         ~1/8   1                          3\n"
            "\n"
            "Total: 4 scenes, 1 omitted, ~3/8 pages\n"
            "Day 0, night 2, dawn or dusk 1, no time of day 0\n");
  EXPECT_EQ(shown.err, "");
}

TEST_F(BreakdownCommandTest, CsvQuotesWhatItMustAndDefusesFormulas) {
  const Outcome csv = run({"--csv", kitchen_});
  EXPECT_EQ(csv.status, 0);
  // The comma puts the set of scene 1 in quotes, and an apostrophe before =BEACH keeps a
  // spreadsheet from reading a formula. The cast is joined with semicolons, which need no quotes,
  // and rows end in CRLF.
  EXPECT_EQ(csv.out,
            "Scene,I/E,Set,Time of day,Pages,Eighths,Page,Cast,Omitted,Row,Revised,Revision "
            "colour,Revised lines\r\n"
            "1,INT.,\"HOUSE, KITCHEN\",NIGHT,~1/8,1,1,MARA; JOHN,,1,,,0\r\n"
            "1A,INT.,HALL,NIGHT,~1/8,1,1,MARA,,1,,,0\r\n"
            "2,,,,0,0,1,,yes,2,,,0\r\n"
            "3,EXT.,'=BEACH,DAWN,~1/8,1,1,,,3,,,0\r\n");
}

// The rows have the keys of list --json for what they share, in its order, and the row's key.
TEST_F(BreakdownCommandTest, JsonHasTheRowsWithTheKeysOfTheListAndTheTotals) {
  // `--scenes 1` chooses row 1, which holds both scene 1 and scene 1A, hence two rows.
  const Outcome json = run({"--json", "--scenes", "1", kitchen_});
  EXPECT_EQ(json.status, 0);
  const ordered_json parsed = ordered_json::parse(json.out);
  EXPECT_EQ(parsed["script"], kitchen_);
  ASSERT_EQ(parsed["rows"].size(), 2u);
  // Comparing the dumped text checks the order of the keys as well, which ordered_json keeps and
  // plain json would sort. The pages carry no "~" here, as `estimated` says it.
  EXPECT_EQ(parsed["rows"][1].dump(),
            R"({"scene":"1A","int_ext":"INT.","omitted":false,"eighths":1,"pages":"1/8",)"
            R"("page":"1","set":"HALL","time_of_day":"NIGHT","time_inherited":true,)"
            R"("cast":["MARA"],"estimated":true,"revised":false,"revision_colour":"",)"
            R"("revised_lines":0,"row":"1"})");
  // The totals cover the chosen scenes alone: 1/8 and 1/8 make 2/8, which is not reduced to 1/4.
  EXPECT_EQ(parsed["totals"].dump(),
            R"({"scenes":2,"omitted":0,"eighths":2,"pages":"2/8","estimated":true,"day":0,)"
            R"("night":2,"dawn_or_dusk":0,"no_time":0})");
  EXPECT_EQ(parsed["warnings"], ordered_json::array());
}

TEST_F(BreakdownCommandTest, CastReportHasEachSpeakerWithTheirScenes) {
  // MARA (V.O.) and MARA (CONT'D) count as one speaker, with 1/8 from each of scenes 1 and 1A.
  // Scene 1 counts in full for JOHN too, so these pages may add up to more than the script has.
  EXPECT_EQ(run({"--cast", kitchen_}).out,
            "Character  Scenes  Pages  Scene numbers\n"
            "MARA       2       ~2/8   1, 1A\n"
            "JOHN       1       ~1/8   1\n"
            "\n"
            "2 characters speak; those who do not are not listed\n");
  // The path is put into the expected JSON as it stands, so this holds only while the temporary
  // folder's path needs no escaping.
  EXPECT_EQ(run({"--cast", "--json", kitchen_}).out,
            R"({"script":")" + kitchen_ +
                R"(","cast":[{"name":"MARA","scenes":["1","1A"],"eighths":2,"pages":"2/8",)"
                R"("estimated":true},{"name":"JOHN","scenes":["1"],"eighths":1,"pages":"1/8",)"
                R"("estimated":true}],"warnings":[]})"
                "\n");
}

// Several scripts: one CSV with the script first, tables under their scripts' names, JSON a line
// each; a script that fails is told, and the others still run.
TEST_F(BreakdownCommandTest, SeveralScriptsGoOnAfterAFailure) {
  // The missing script stands between two good ones, so rows from the last one prove that the run
  // went on. The status is 1 all the same.
  const std::string missing = (temporary_.path() / "Missing.txt").string();
  const Outcome csv = run({"--csv", "--scenes", "1", kitchen_, missing, notes_});
  EXPECT_EQ(csv.status, 1);
  EXPECT_EQ(csv.out,
            "Script,Scene,I/E,Set,Time of day,Pages,Eighths,Page,Cast,Omitted,Row,Revised,Revision "
            "colour,Revised lines\r\n" +
                kitchen_ + ",1,INT.,\"HOUSE, KITCHEN\",NIGHT,~1/8,1,1,MARA; JOHN,,1,,,0\r\n" +
                kitchen_ + ",1A,INT.,HALL,NIGHT,~1/8,1,1,MARA,,1,,,0\r\n" + notes_ +
                ",1,INT.,OFFICE,DAY,~1/8,1,1,,,1,,,0\r\n");
  EXPECT_EQ(csv.err, "tavrin-cli: " + missing + ": could not be read: No such file or directory\n");

  const Outcome tables = run({kitchen_, notes_});
  EXPECT_EQ(tables.status, 0);
  // rfind with position 0 tests how the output starts: the script's name stands above its table,
  // and a blank line parts it from the table before.
  EXPECT_EQ(tables.out.rfind(kitchen_ + "\nScene  I/E", 0), 0u) << tables.out;
  EXPECT_NE(tables.out.find("no time of day 0\n\n" + notes_ + "\nScene  I/E"), std::string::npos)
      << tables.out;

  // Each line is parsed on its own, so a JSON object spread over several lines would throw here.
  std::istringstream lines(run({"--json", kitchen_, notes_}).out);
  std::vector<std::string> scripts;
  for (std::string line; std::getline(lines, line);) {
    scripts.push_back(ordered_json::parse(line)["script"]);
  }
  EXPECT_EQ(scripts, (std::vector<std::string>{kitchen_, notes_}));
}

TEST_F(BreakdownCommandTest, AScriptWithoutTheScenesAskedForFails) {
  const std::string prose = (temporary_.path() / "Prose.txt").string();
  test::write_file(prose, "No heading here.\n");
  const Outcome none = run({prose});
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.out, "");
  // Only the start of the message is compared, as more text follows the semicolon.
  EXPECT_EQ(none.err.rfind("tavrin-cli: " + prose + ": no scenes detected; ", 0), 0u) << none.err;
  // The script has scenes, but its numbers end at 3, so 7-9 matches none. That failure has its own
  // message, apart from a script without headings.
  const Outcome unchosen = run({"--scenes", "7-9", kitchen_});
  EXPECT_EQ(unchosen.status, 1);
  EXPECT_EQ(unchosen.err, "tavrin-cli: " + kitchen_ + ": no scenes selected by --scenes\n");
}

}  // namespace
}  // namespace tavrin::cli
