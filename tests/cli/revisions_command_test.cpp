// The commands of a revised script, on the drafts of one screenplay as Final Draft files: the
// export of the scenes that carry marks of a colour, the comparison of two drafts and the export of
// the scenes changed since an older one.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/run_command.h"
#include "tests/support/revised_drafts.h"
#include "tests/support/test_files.h"

namespace tavrin::cli {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using samples::DraftForm;
using test::names_in;

// Each test gets its own fixture, and with it a temporary folder into which it writes only the
// drafts it asks for. This lets a test list the folder afterwards and find any file that a command
// left there.
class RevisionsCommandTest : public ::testing::Test {
 protected:
  static Outcome run(const std::vector<std::string>& arguments) { return run_command(arguments); }

  std::string draft(std::size_t round, DraftForm form = DraftForm::final_draft) const {
    const samples::DraftFile file = samples::draft_file(round, form);
    test::write_file(folder_ / file.name, file.bytes);
    return (folder_ / file.name).string();
  }

  // Must stay above folder_, which is initialised from it: members are set up in the order of
  // their declaration.
  test::TemporaryFolder temporary_{"tavrin-cli-revisions"};
  const fs::path folder_ = temporary_.path();
};

// The scene numbers of the parts that an export wrote, from its JSON, in the order of the files.
std::vector<std::string> exported_parts(const std::string& json_line) {
  std::vector<std::string> parts;
  const json exported = json::parse(json_line);
  for (const json& file : exported["created_files"]) {
    for (const json& number : file["scene_numbers"]) {
      parts.push_back(number);
    }
  }
  return parts;
}

// The revision marks of each row: in the table a column of their own in a revised script, in
// JSON the three facts of every row.
TEST_F(RevisionsCommandTest, ListShowsEachRowsRevisionMarks) {
  const std::string pink = draft(2);
  const Outcome table = run({"list", pink});
  EXPECT_EQ(table.status, 0);
  std::istringstream lines(table.out);
  std::string heading, first, second, third;
  std::getline(lines, heading);
  std::getline(lines, first);
  std::getline(lines, second);
  std::getline(lines, third);
  EXPECT_TRUE(heading.ends_with("Omitted  Revised")) << heading;
  EXPECT_EQ(first.find("line"), std::string::npos) << first;
  EXPECT_TRUE(second.ends_with("  Pink, 1 line")) << second;
  EXPECT_TRUE(third.ends_with("  Pink, 2 lines")) << third;

  const json rows = json::parse(run({"list", "--json", pink}).out)["rows"];
  EXPECT_EQ(rows[0]["revised"], false);
  EXPECT_EQ(rows[0]["revision_colour"], "");
  EXPECT_EQ(rows[0]["revised_lines"], 0);
  EXPECT_EQ(rows[2]["revised"], true);
  EXPECT_EQ(rows[2]["revision_colour"], "Pink");
  EXPECT_EQ(rows[2]["revised_lines"], 2);

  // Without revision marks the heading must go as well, not just the cells under it.
  const Outcome white = run({"list", draft(0)});
  EXPECT_EQ(white.out.find("Revised"), std::string::npos) << white.out;
}

// One export by colour: the round of the draft, the options put before its path, and the scene
// numbers expected in the order of the files. The name ends the test's name.
struct RevisedCase {
  const char* name;
  std::size_t round;
  std::vector<std::string> options;
  std::vector<std::string> parts;
};

class RevisedExportTest : public RevisionsCommandTest,
                          public ::testing::WithParamInterface<RevisedCase> {};

// The parts that carry a mark of the colour, by scene number: 10A alone of row 10, the new 5B of
// row 5; an omitted scene as the options say.
TEST_P(RevisedExportTest, WritesThePartsThatCarryMarksOfTheColour) {
  std::vector<std::string> arguments{"export", "--json"};
  arguments.insert(arguments.end(), GetParam().options.begin(), GetParam().options.end());
  arguments.push_back(draft(GetParam().round));
  const Outcome exported = run(arguments);
  // Stops here on failure, since the output of a failed run need not parse as JSON.
  ASSERT_EQ(exported.status, 0) << exported.err;
  EXPECT_EQ(exported_parts(exported.out), GetParam().parts);
}

// In the pink draft the cases show Pink on 2, 3 and 10A and Blue on 3, 4, 5B and 9, so any covers
// 2, 3, 4, 5B, 9 and 10A. Of these, 1-4,10 leaves 2, 3, 4 and 10A: a plain 10 takes in the
// lettered part, while 10 itself has no mark. The list 10A,1,5B gives 5B before 10A, in script
// order, and drops the unmarked 1. Scene 8 is omitted and comes only with --keep-omitted. Colours
// match in any case of letters.
INSTANTIATE_TEST_SUITE_P(
    Colours, RevisedExportTest,
    ::testing::Values(
        RevisedCase{"Pink", 2, {"--revised", "Pink"}, {"2", "3", "10A"}},
        RevisedCase{
            "PinkWithOmitted", 2, {"--revised", "pink", "--keep-omitted"}, {"2", "3", "8", "10A"}},
        RevisedCase{"BlueOfThePinkDraft", 2, {"--revised", "BLUE"}, {"3", "4", "5B", "9"}},
        RevisedCase{"Any", 1, {"--revised", "any"}, {"3", "4", "5B", "9"}},
        RevisedCase{"AmongTheScenesChosen",
                    2,
                    {"--revised", "any", "--scenes", "1-4,10"},
                    {"2", "3", "4", "10A"}},
        RevisedCase{"AmongTheExactScenesChosen",
                    2,
                    {"--revised", "any", "--scenes", "10A,1,5B"},
                    {"5B", "10A"}}),
    [](const ::testing::TestParamInfo<RevisedCase>& info) { return info.param.name; });

TEST_F(RevisionsCommandTest, AColourThatNoSceneCarriesFailsAndWritesNothing) {
  const std::string white = draft(0);
  const Outcome none = run({"export", "--revised", "Pink", white});
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.err, "tavrin-cli: " + white + ": no scene carries Pink revision marks\n");
  const std::string pink = draft(2);
  // Scenes 4 and 5B carry Blue in this draft, so the selection has marks but none of the colour
  // asked for; the message then names --scenes as well.
  const Outcome not_among = run({"export", "--revised", "Pink", "--scenes", "4-6", pink});
  EXPECT_EQ(not_among.err, "tavrin-cli: " + pink +
                               ": none of the scenes selected by --scenes carries Pink revision "
                               "marks\n");
  // Only the two scripts are left: neither refusal may leave a file or folder behind.
  EXPECT_EQ(names_in(folder_), (std::vector<std::string>{"pink.fdx", "white.fdx"}));
}

TEST_F(RevisionsCommandTest, AColourUnknownIsAUsageError) {
  const Outcome refused = run({"sides", "--revised", "Bluish", draft(1)});
  EXPECT_EQ(refused.status, 2);
  // rfind with position 0 finds the text only at the very start, so what follows it in the message
  // is left open.
  EXPECT_EQ(refused.err.rfind("tavrin-cli: --revised: \"Bluish\" names no colour of revised pages "
                              "(White, Blue, Pink, Yellow, Green, Goldenrod, Buff, Salmon, Cherry, "
                              "Tan, Gray, ...) nor any\n",
                              0),
            0u)
      << refused.err;
}

// Final Draft files state every scene of these drafts at 1 2/8 pages.
TEST_F(RevisionsCommandTest, CompareAsJsonListsEachKindOfChange) {
  const Outcome compared = run({"compare", "--json", draft(0), draft(2)});
  EXPECT_EQ(compared.status, 1);
  // Ten eighths are one page and 2/8, 8 + 2. Scene 8 stands in two lists: its number is omitted,
  // and its scene lives on as 10A. Scene 7 is removed, not omitted, as no heading keeps its
  // number.
  EXPECT_EQ(compared.out,
            "{\"added\":[\"5B\"],\"omitted\":[\"6\",\"8\"],\"removed\":[\"7\"],\"changed\":["
            "{\"scene\":\"2\",\"lines_changed\":1,\"eighths_before\":10,\"eighths_after\":10},"
            "{\"scene\":\"3\",\"lines_changed\":2,\"eighths_before\":10,\"eighths_after\":10},"
            "{\"scene\":\"4\",\"lines_changed\":6,\"eighths_before\":10,\"eighths_after\":10},"
            "{\"scene\":\"9\",\"lines_changed\":1,\"eighths_before\":10,\"eighths_after\":10}],"
            "\"renumbered\":[{\"from\":\"8\",\"to\":\"10A\"}]}\n");
}

TEST_F(RevisionsCommandTest, CompareShowsATableAndEndsLikeDiff) {
  const Outcome compared = run({"compare", draft(1), draft(2)});
  EXPECT_EQ(compared.status, 1);
  // Set against the comparison with the white draft above, scenes 4, 5B, 6 and 9 are gone from the
  // list, as their changes were already in round 1, and scene 3 has one changed line instead of
  // two.
  EXPECT_EQ(compared.out,
            "Scene  Change      Lines changed  Pages before  Pages after  Also\n"
            "8      omitted\n"
            "7      removed                                               no OMITTED heading\n"
            "10A    renumbered                                            was 8\n"
            "2      changed     1              1 2/8         1 2/8\n"
            "3      changed     1              1 2/8         1 2/8\n"
            "\n"
            "1 omitted, 1 removed, 1 renumbered, 2 changed\n");
  // The exit status follows diff: 0 for drafts that agree, 1 for drafts that differ, 2 for
  // trouble.
  const Outcome same = run({"compare", draft(1), draft(1)});
  EXPECT_EQ(same.status, 0);
  EXPECT_EQ(same.out,
            "The drafts agree: no scene added, omitted, removed, renumbered or changed.\n");
  EXPECT_EQ(run({"compare", draft(1)}).status, 2);
  const std::string missing = (folder_ / "missing.fdx").string();
  // An unreadable draft gives 2 here, where export gives 1 for the same message, because 1 already
  // means that the drafts differ.
  const Outcome unread = run({"compare", draft(1), missing});
  EXPECT_EQ(unread.status, 2);
  EXPECT_EQ(unread.out, "");
  EXPECT_EQ(unread.err,
            "tavrin-cli: " + missing + ": could not be read: No such file or directory\n");
}

struct ChangedSinceCase {
  const char* name;
  std::vector<std::string> options;
  std::vector<std::vector<std::string>> files;  // the scene numbers of each file written
  std::vector<std::string> unchanged;
};

class ChangedSinceTest : public RevisionsCommandTest,
                         public ::testing::WithParamInterface<ChangedSinceCase> {};

// The files of the scenes added, changed or renumbered since the white draft, each written whole,
// and the scenes that no file holds named unchanged.
TEST_P(ChangedSinceTest, WritesTheFilesOfTheScenesChangedSinceTheOlderDraft) {
  std::vector<std::string> arguments{"export", "--json", "--changed-since", draft(0)};
  arguments.insert(arguments.end(), GetParam().options.begin(), GetParam().options.end());
  arguments.push_back(draft(2));
  const Outcome exported = run(arguments);
  ASSERT_EQ(exported.status, 0) << exported.err;
  const json summary = json::parse(exported.out);
  std::vector<std::vector<std::string>> files;
  for (const json& file : summary["created_files"]) {
    // Keeps each file's numbers together, so the comparison covers which parts share a file and
    // not just which were written.
    files.push_back(file["scene_numbers"]);
  }
  EXPECT_EQ(files, GetParam().files);
  EXPECT_EQ(summary["unchanged"], GetParam().unchanged);
}

// Scene 5B is new and 10A was renumbered. Bundled, each brings its whole row into the file, so 5,
// 5A and 10 are written and not named unchanged; with a file for each part they move to the
// unchanged list. With --scenes 1-4 that list still reaches past the selection to 5 and 12, but
// the changed 5B, 9 and 10A, which were not chosen, appear in neither list.
INSTANTIATE_TEST_SUITE_P(
    Bundling, ChangedSinceTest,
    ::testing::Values(
        ChangedSinceCase{"Bundled",
                         {},
                         {{"2"}, {"3"}, {"4"}, {"5", "5A", "5B"}, {"9"}, {"10", "10A"}},
                         {"1", "11", "12"}},
        ChangedSinceCase{"EachPartInAFile",
                         {"--no-bundle-lettered", "--no-folders"},
                         {{"2"}, {"3"}, {"4"}, {"5B"}, {"9"}, {"10A"}},
                         {"1", "5", "5A", "10", "11", "12"}},
        ChangedSinceCase{"AmongTheScenesChosen",
                         {"--scenes", "1-4"},
                         {{"2"}, {"3"}, {"4"}},
                         {"1", "5", "5A", "10", "11", "12"}}),
    [](const ::testing::TestParamInfo<ChangedSinceCase>& info) { return info.param.name; });

// Nothing to write is a success here, unlike a colour that no scene carries, which ends with 1.
// The omitted 6 and 8 are named too, as they are the same in both drafts; 7 is absent because this
// draft no longer has it.
TEST_F(RevisionsCommandTest, ChangedSinceTheSameDraftWritesNothing) {
  const std::string pink = draft(2);
  const Outcome exported = run({"export", "--changed-since", pink, pink});
  EXPECT_EQ(exported.status, 0) << exported.err;
  EXPECT_EQ(exported.out.rfind("No scene was added or changed since " + pink +
                                   ": no file was written.\n\nUnchanged since " + pink +
                                   ", not written: 1, 2, 3, 4, 5, 5A, 5B, 6, 8, 9, 10, 10A, 11, "
                                   "12\n",
                               0),
            0u)
      << exported.out;
  EXPECT_EQ(names_in(folder_), (std::vector<std::string>{"pink.fdx"}));
  const std::string missing = (folder_ / "missing.fdx").string();
  const Outcome unread = run({"export", "--changed-since", missing, pink});
  EXPECT_EQ(unread.status, 1);
  EXPECT_EQ(unread.err,
            "tavrin-cli: " + missing + ": could not be read: No such file or directory\n");
  EXPECT_EQ(names_in(folder_), (std::vector<std::string>{"pink.fdx"}));
}

}  // namespace
}  // namespace tavrin::cli
