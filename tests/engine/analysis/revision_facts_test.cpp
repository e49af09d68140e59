// The revision marks of a script's scenes: one screenplay in a white draft, a Blue revision and a
// Pink one on top, printed in the ways of two programs and written as Final Draft files, each
// scene's marked lines and colours as the draft shows them.
#include "engine/analysis/revision_facts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tavrin/revisions.h"
#include "tavrin/script_session.h"
#include "tests/support/revised_drafts.h"
#include "tests/support/screenplay.h"
#include "tests/support/test_files.h"

namespace tavrin {
namespace samples {

void PrintTo(const PrintedMarks& marks, std::ostream* out) {
  *out << marks.scene_number << ": " << marks.lines << " lines";
  for (const std::string& colour : marks.colours) {
    *out << " " << colour;
  }
}

}  // namespace samples

namespace {

using samples::DraftForm;
using samples::PrintedMarks;

ScriptSession session_of(std::size_t round, DraftForm form, const test::TemporaryFolder& folder) {
  const samples::DraftFile file = samples::draft_file(round, form);
  test::write_file(folder.path() / file.name, file.bytes);
  return ScriptSession(folder.path() / file.name);
}

// The revised scenes of a session, as the printed marks name them, which its facts tell too.
std::vector<PrintedMarks> revised_scenes(const ScriptSession& session) {
  std::vector<PrintedMarks> revised;
  const std::vector<HeadingFacts> facts = session.facts().headings;
  const std::vector<PartRevisions> parts = session.part_revisions();
  EXPECT_EQ(parts.size(), facts.size());
  for (std::size_t i = 0; i < parts.size() && i < facts.size(); ++i) {
    const RevisionFacts& revisions = parts[i].revisions;
    EXPECT_EQ(revisions, facts[i].facts.revisions) << facts[i].scene_number;
    EXPECT_EQ(parts[i].row, facts[i].row);
    if (revisions.revised()) {
      revised.push_back(
          {std::string(parts[i].scene_number), revisions.revised_lines, revisions.colours});
    }
  }
  return revised;
}

// What a Final Draft file marks: each line of a revised paragraph, in the colour of its
// revision.
std::vector<PrintedMarks> written_marks(const samples::Screenplay& draft) {
  std::vector<PrintedMarks> marks;
  std::string scene;
  for (const samples::Paragraph& paragraph : draft.body) {
    if (paragraph.kind == samples::Element::heading) {
      scene = paragraph.scene_number;
    }
    if (paragraph.revision == 0) {
      continue;
    }
    if (marks.empty() || marks.back().scene_number != scene) {
      marks.push_back({scene, 0, {}});
    }
    ++marks.back().lines;
    const std::string colour = samples::round_colour(paragraph.revision);
    std::vector<std::string>& colours = marks.back().colours;
    if (colours.empty() || colours.back() != colour) {
      colours.push_back(colour);
    }
  }
  return marks;
}

struct DraftCase {
  const char* name;
  std::size_t round;
  DraftForm form;
};

class RevisedDraftTest : public testing::TestWithParam<DraftCase> {};

// Every scene that the draft marks, with its lines and colours, and no other: not one whose
// dialogue holds an asterisk ("Five * stars", in 5A), nor the scene below a page's header that
// carries the page's asterisks.
TEST_P(RevisedDraftTest, EachSceneHasTheMarksThatTheDraftShows) {
  const DraftCase& draft = GetParam();
  const test::TemporaryFolder folder;
  const ScriptSession session = session_of(draft.round, draft.form, folder);
  const std::vector<PrintedMarks> expected =
      draft.form == DraftForm::final_draft
          ? written_marks(samples::revised_drafts()[draft.round])
          : samples::printed_draft(draft.round, draft.form == DraftForm::pdf_current_round
                                                    ? samples::RevisionPrint::current_round
                                                    : samples::RevisionPrint::every_round)
                .marks;
  EXPECT_EQ(revised_scenes(session), expected);
  EXPECT_EQ(draft.round == 0, expected.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Drafts, RevisedDraftTest,
    testing::Values(DraftCase{"PdfCurrentRoundWhite", 0, DraftForm::pdf_current_round},
                    DraftCase{"PdfCurrentRoundBlue", 1, DraftForm::pdf_current_round},
                    DraftCase{"PdfCurrentRoundPink", 2, DraftForm::pdf_current_round},
                    DraftCase{"PdfEveryRoundBlue", 1, DraftForm::pdf_every_round},
                    DraftCase{"PdfEveryRoundPink", 2, DraftForm::pdf_every_round},
                    DraftCase{"FinalDraftWhite", 0, DraftForm::final_draft},
                    DraftCase{"FinalDraftBlue", 1, DraftForm::final_draft},
                    DraftCase{"FinalDraftPink", 2, DraftForm::final_draft}),
    [](const testing::TestParamInfo<DraftCase>& info) { return info.param.name; });

// A row counts the marks of all its parts: row 5 holds 5, 5A and the new 5B.
TEST(RevisionFacts, RowSumsItsParts) {
  const test::TemporaryFolder folder;
  const ScriptSession session = session_of(2, DraftForm::final_draft, folder);
  const ScriptFacts facts = session.facts();
  const auto row_of = [&](std::string_view key) {
    for (std::size_t i = 0; i < session.rows().size(); ++i) {
      if (session.rows()[i].scene_number == key) {
        return facts.rows[i].revisions;
      }
    }
    return RevisionFacts{};
  };
  const RevisionFacts row_3 = row_of("3");
  EXPECT_EQ(row_3.revised_lines, 2u);
  EXPECT_EQ(row_3.colours, (std::vector<std::string>{"Blue", "Pink"}));
  EXPECT_EQ(row_3.latest_colour(), "Pink");
  EXPECT_TRUE(row_3.carries(std::nullopt));
  EXPECT_TRUE(row_3.carries(std::string("Blue")));
  EXPECT_FALSE(row_3.carries(std::string("Yellow")));
  const RevisionFacts row_5 = row_of("5");
  EXPECT_EQ(row_5.revised_lines, 4u);
  EXPECT_EQ(row_5.colours, std::vector<std::string>{"Blue"});
  EXPECT_FALSE(row_of("1").revised());
}

// Marks of a part in the colours that a Final Draft file gives, a page's colour elsewhere, and
// in a script that counts rounds in asterisks the colour of the round; nothing before the first
// heading.
TEST(RevisionFacts, MarksTakeTheirColourFromTheFileThePageOrTheRound) {
  ScriptText script;
  script.text = "TITLE\n1 INT. A 1\nx\ny\n2 INT. B 2\nz\n";
  script.line_positions = {{0, 0, 1}, {1, 0, 1}, {1, 1, 2}, {2, 0, 1}, {2, 1, 2}, {2, 2, 3}};
  script.page_facts = {{}, {"2", {}, "Blue Rev.", "Blue"}, {"3", {}, "Pink Rev.", "Pink"}};
  const std::vector<SceneHeading> headings = {{1, "1 INT. A 1", "1", "INT", "A"},
                                              {4, "2 INT. B 2", "2", "INT", "B"}};
  const auto colours_of = [&](std::vector<RevisionMark> marks) {
    script.revision_marks = std::move(marks);
    std::vector<std::vector<std::string>> colours;
    for (const RevisionFacts& facts : part_revisions(script, headings)) {
      colours.push_back(facts.colours);
    }
    return colours;
  };
  using Colours = std::vector<std::vector<std::string>>;
  EXPECT_EQ(colours_of({{0, 1}, {2, 1}, {5, 1}}), (Colours{{"Blue"}, {"Pink"}}));
  EXPECT_EQ(colours_of({{2, 1, "Yellow"}, {4, 1}}), (Colours{{"Yellow"}, {"Pink"}}));
  // "*" for the first round that the pages print, "**" for the second: on a Pink page, a line of
  // the Blue round.
  EXPECT_EQ(colours_of({{2, 1}, {4, 1}, {5, 2}}), (Colours{{"Blue"}, {"Blue", "Pink"}}));
  EXPECT_EQ(colours_of({{2, 2}, {5, 2}}), (Colours{{"Blue"}, {"Pink"}}));
}

struct ColourNameCase {
  const char* text;
  std::optional<std::string> colour;
};

TEST(RevisionFacts, ColoursAsUsersNameThem) {
  for (const ColourNameCase& named :
       {ColourNameCase{"pink", "Pink"}, ColourNameCase{"GOLDENROD", "Goldenrod"},
        ColourNameCase{"2nd Blue", "Double Blue"}, ColourNameCase{"double blue", "Double Blue"},
        ColourNameCase{"Blue Rev.", "Blue"}, ColourNameCase{"Bluish", std::nullopt},
        ColourNameCase{"Blue Valentine", std::nullopt}, ColourNameCase{"", std::nullopt}}) {
    EXPECT_EQ(revision_colour_named(named.text), named.colour) << named.text;
  }
}

}  // namespace
}  // namespace tavrin
