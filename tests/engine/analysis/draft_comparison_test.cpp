// Two drafts compared scene by scene: small drafts made for each rule, and the three drafts of
// one screenplay in the forms in which they go round, PDFs of two programs and Final Draft files,
// every change between them found and nothing else.
#include "engine/analysis/draft_comparison.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "tavrin/draft_comparison.h"
#include "tavrin/script_session.h"
#include "tests/support/revised_drafts.h"
#include "tests/support/test_files.h"

namespace tavrin {

void PrintTo(const ChangedScene& scene, std::ostream* out) {
  *out << scene.scene << ": " << scene.lines_changed << " lines, " << scene.eighths_before << " to "
       << scene.eighths_after << (scene.set_changed ? ", set" : "")
       << (scene.time_changed ? ", time" : "");
}

void PrintTo(const RenumberedScene& scene, std::ostream* out) {
  *out << scene.from << " to " << scene.to;
}

namespace {

using samples::DraftForm;
using Numbers = std::vector<std::string>;

// A scene of a small draft: its number, heading and body; OMITTED as the location omits it.
DraftScene scene(std::string_view number, std::string_view location, std::string_view body,
                 int eighths = 4) {
  const bool omitted = location == "OMITTED";
  return {number,
          omitted,
          omitted ? "OMITTED" : "INT.",
          omitted ? "" : location,
          body,
          std::string(location),
          "",
          eighths,
          std::to_string(eighths) + "/8"};
}

const std::string kKitchen =
    "\nThe kettle boils over and nobody moves to lift it.\n\n          MARA\n"
    "     I said we would leave at dawn.\n";
const std::string kGarden =
    "\nRain hammers the glass roof of the old greenhouse.\n\n          JONAH\n"
    "     Bring the lamp. The path floods.\n";
const std::string kRoad =
    "\nHeadlights sweep the hedge as the van takes the bend.\n\n          MARA\n"
    "     Slow down. Please, slow down.\n";

TEST(DraftComparison, TheSameDraftAgreesWithItself) {
  const std::vector<DraftScene> draft = {scene("1", "KITCHEN", kKitchen),
                                         scene("2", "GARDEN", kGarden), scene("3", "OMITTED", "")};
  const DraftComparison same = compare_drafts(draft, draft);
  EXPECT_TRUE(same.agree());
  EXPECT_EQ(same.unchanged, (Numbers{"1", "2", "3"}));
}

// Words are compared, not lines: another width of the page, another case, a speech broken across
// a page break with (MORE) and (CONT'D), or none of it, change nothing.
TEST(DraftComparison, LayoutCaseAndBrokenSpeechesAreNoChange) {
  const std::vector<DraftScene> printed = {
      scene("1", "KITCHEN",
            "\nThe kettle boils over and\nnobody moves to lift it.\n\n          MARA\n"
            "     I said we would\n          (MORE)\n          MARA (CONT'D)\n"
            "     leave at dawn.\n")};
  const std::vector<DraftScene> written = {scene("1", "kitchen", kKitchen)};
  EXPECT_TRUE(compare_drafts(printed, written).agree());
}

struct ChangeCase {
  const char* name;
  std::string after;
  std::size_t lines_changed;
};

class LinesChangedTest : public testing::TestWithParam<ChangeCase> {};

// A line of the newer draft that holds a word the older lacks there, or of the older that holds
// one the newer lacks, whichever draft has more such lines.
TEST_P(LinesChangedTest, CountsTheLinesThatHoldChangedWords) {
  const std::vector<DraftScene> before = {scene("1", "KITCHEN", kKitchen, 3)};
  const std::vector<DraftScene> after = {scene("1", "KITCHEN", GetParam().after, 5)};
  const DraftComparison comparison = compare_drafts(before, after);
  ASSERT_EQ(comparison.changed.size(), 1u);
  EXPECT_EQ(comparison.changed.front(),
            (ChangedScene{"1", GetParam().lines_changed, 3, 5, false, false, "3/8", "5/8"}));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, LinesChangedTest,
    testing::Values(
        ChangeCase{"AWordChanged",
                   "\nThe kettle boils over and nobody moves to lift it.\n\n          MARA\n"
                   "     I said we would leave at noon.\n",
                   1},
        ChangeCase{"LinesAdded",
                   "\nThe kettle boils over and nobody moves to lift it.\nSteam fills the room."
                   "\nA window rattles.\n\n          MARA\n     I said we would leave at dawn.\n",
                   2},
        ChangeCase{"ASpeechTakenOut", "\nThe kettle boils over and nobody moves to lift it.\n", 2},
        ChangeCase{"WordsCutFromTwoLines",
                   "\nThe kettle boils.\n\n          MARA\n     We leave at dawn.\n", 2}),
    [](const testing::TestParamInfo<ChangeCase>& info) { return info.param.name; });

// Beyond 500 edits of a scene's words the comparison stops following them: the stretch between
// the first and the last difference counts as changed, the lines of either draft's stretch.
TEST(DraftComparison, AFarRewrittenSceneCountsItsStretchAsChanged) {
  std::string before_body, after_body;
  for (int line = 0; line < 700; ++line) {
    before_body += "\nword" + std::to_string(line);
    after_body += "\n" + std::string(line % 3 == 0 ? "word" : "other") + std::to_string(line);
  }
  const std::vector<DraftScene> before = {scene("1", "HALL", before_body)};
  const std::vector<DraftScene> after = {scene("1", "HALL", after_body)};
  const DraftComparison comparison = compare_drafts(before, after);
  ASSERT_EQ(comparison.changed.size(), 1u);
  EXPECT_EQ(comparison.changed.front().lines_changed, 698u);
}

// A set or time of day changed is told with the lines; a scene omitted, one taken out without
// OMITTED, one added with an A-number, and a scene that stands under another number, by its
// text, while its old number holds another scene.
TEST(DraftComparison, TellsEachKindOfChange) {
  std::vector<DraftScene> before = {scene("1", "KITCHEN", kKitchen), scene("2", "GARDEN", kGarden),
                                    scene("3", "ROAD", kRoad), scene("4", "HALL", "\nDust.\n")};
  before[0].time_of_day = "DAY";
  std::vector<DraftScene> after = {
      scene("1", "KITCHEN - NIGHT", kKitchen), scene("2", "OMITTED", ""),
      scene("2A", "CELLAR", "\nWater rises past the third step.\n"), scene("3", "GARDEN", kGarden)};
  after[0].time_of_day = "NIGHT";
  const DraftComparison comparison = compare_drafts(before, after);
  EXPECT_EQ(comparison.added, Numbers{"2A"});
  EXPECT_EQ(comparison.omitted, Numbers{"2"});
  EXPECT_EQ(comparison.removed, (Numbers{"3", "4"}));
  EXPECT_EQ(comparison.renumbered, (std::vector<RenumberedScene>{{"2", "3"}}));
  ASSERT_EQ(comparison.changed.size(), 1u);
  EXPECT_EQ(comparison.changed.front(), (ChangedScene{"1", 1, 4, 4, true, true, "4/8", "4/8"}));
}

// Two scenes whose numbers were swapped are both renumbered, whatever stands under their numbers.
TEST(DraftComparison, SwappedNumbersAreTwoRenumberedScenes) {
  const std::vector<DraftScene> before = {scene("5", "KITCHEN", kKitchen),
                                          scene("6", "GARDEN", kGarden)};
  const std::vector<DraftScene> after = {scene("5", "GARDEN", kGarden),
                                         scene("6", "KITCHEN", kKitchen)};
  const DraftComparison comparison = compare_drafts(before, after);
  EXPECT_EQ(comparison.renumbered, (std::vector<RenumberedScene>{{"6", "5"}, {"5", "6"}}));
  EXPECT_TRUE(comparison.changed.empty());
  EXPECT_TRUE(comparison.added.empty() && comparison.removed.empty());
}

// ---- The drafts of one screenplay

ScriptSession session_of(std::size_t round, DraftForm form, const test::TemporaryFolder& folder) {
  samples::DraftFile file = samples::draft_file(round, form);
  const std::string name = std::to_string(static_cast<int>(form)) + "-" + file.name;
  test::write_file(folder.path() / name, file.bytes);
  return ScriptSession(folder.path() / name);
}

struct ExpectedChanges {
  Numbers added, omitted, removed;
  std::vector<RenumberedScene> renumbered;
  std::vector<std::pair<std::string, std::size_t>> changed;  // with the lines changed
};

// What each revision changed, by the fixture's making.
ExpectedChanges expected_changes(std::size_t older, std::size_t newer) {
  if (older == 0 && newer == 1) {
    return {{"5B"}, {"6"}, {}, {}, {{"3", 1}, {"4", 6}, {"9", 1}}};
  }
  if (older == 1 && newer == 2) {
    return {{}, {"8"}, {"7"}, {{"8", "10A"}}, {{"2", 1}, {"3", 1}}};
  }
  return {{"5B"}, {"6", "8"}, {"7"}, {{"8", "10A"}}, {{"2", 1}, {"3", 2}, {"4", 6}, {"9", 1}}};
}

struct DraftPairCase {
  const char* name;
  DraftForm older_form, newer_form;
};

class RevisedDraftComparisonTest : public testing::TestWithParam<DraftPairCase> {};

// Each revision's changes, the lengths before and after as each draft measures its scenes, a
// draft against itself, and the drafts the other way round.
TEST_P(RevisedDraftComparisonTest, FindsEveryChangeAndNothingElse) {
  const test::TemporaryFolder folder;
  for (const auto& [older, newer] : {std::pair{0, 1}, std::pair{1, 2}, std::pair{0, 2}}) {
    SCOPED_TRACE(std::to_string(older) + " to " + std::to_string(newer));
    const ScriptSession before = session_of(older, GetParam().older_form, folder);
    const ScriptSession after = session_of(newer, GetParam().newer_form, folder);
    const DraftComparison comparison = after.changes_since(before);
    const ExpectedChanges expected = expected_changes(older, newer);
    EXPECT_EQ(comparison.added, expected.added);
    EXPECT_EQ(comparison.omitted, expected.omitted);
    EXPECT_EQ(comparison.removed, expected.removed);
    EXPECT_EQ(comparison.renumbered, expected.renumbered);
    std::vector<std::pair<std::string, std::size_t>> changed;
    const ScriptFacts before_facts = before.facts(), after_facts = after.facts();
    const auto eighths_of = [](const ScriptFacts& facts, const std::string& scene) {
      for (const HeadingFacts& heading : facts.headings) {
        if (heading.scene_number == scene) {
          return heading.facts.eighths;
        }
      }
      return -1;
    };
    for (const ChangedScene& scene : comparison.changed) {
      changed.emplace_back(scene.scene, scene.lines_changed);
      EXPECT_EQ(scene.eighths_before, eighths_of(before_facts, scene.scene)) << scene.scene;
      EXPECT_EQ(scene.eighths_after, eighths_of(after_facts, scene.scene)) << scene.scene;
      EXPECT_EQ(scene.time_changed, scene.scene == "9") << scene.scene;
      EXPECT_FALSE(scene.set_changed) << scene.scene;
    }
    EXPECT_EQ(changed, expected.changed);

    EXPECT_TRUE(after.changes_since(after).agree());
    const DraftComparison back = before.changes_since(after);
    EXPECT_EQ(back.added, comparison.removed);
    EXPECT_EQ(back.removed, comparison.added);
    std::vector<RenumberedScene> turned;
    for (const RenumberedScene& scene : comparison.renumbered) {
      turned.push_back({scene.to, scene.from});
    }
    EXPECT_EQ(back.renumbered, turned);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Forms, RevisedDraftComparisonTest,
    testing::Values(
        DraftPairCase{"FinalDraft", DraftForm::final_draft, DraftForm::final_draft},
        DraftPairCase{"PdfCurrentRound", DraftForm::pdf_current_round,
                      DraftForm::pdf_current_round},
        DraftPairCase{"PdfEveryRound", DraftForm::pdf_every_round, DraftForm::pdf_every_round},
        DraftPairCase{"PdfAgainstFinalDraft", DraftForm::pdf_every_round, DraftForm::final_draft},
        DraftPairCase{"PdfOfOneProgramAgainstTheOther", DraftForm::pdf_current_round,
                      DraftForm::pdf_every_round}),
    [](const testing::TestParamInfo<DraftPairCase>& info) { return info.param.name; });

}  // namespace
}  // namespace tavrin
