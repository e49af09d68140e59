#include "engine/reading/screenplay_layout.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/lines.h"
#include "tests/support/marked_headings.h"

namespace tavrin {
namespace {

using Kind = ParagraphKind;

std::string laid_out(const std::vector<ScriptParagraph>& paragraphs) {
  return lay_out_screenplay(paragraphs).text;
}

std::string indented(std::size_t columns, const std::string& line) {
  return std::string(columns, ' ') + line + "\n";
}

struct IndentCase {
  const char* name;
  Kind kind;
  std::size_t indent;
};

class LayoutIndentTest : public testing::TestWithParam<IndentCase> {};

TEST_P(LayoutIndentTest, PutsEachKindAtItsColumn) {
  EXPECT_EQ(laid_out({{GetParam().kind, "WORD"}}), indented(GetParam().indent, "WORD"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, LayoutIndentTest,
                         testing::Values(IndentCase{"SceneHeading", Kind::scene_heading, 0},
                                         IndentCase{"Action", Kind::action, 0},
                                         IndentCase{"Dialogue", Kind::dialogue, 10},
                                         IndentCase{"Parenthetical", Kind::parenthetical, 15},
                                         IndentCase{"Character", Kind::character, 20},
                                         IndentCase{"Transition", Kind::transition, 40},
                                         IndentCase{"Centered", Kind::centered, 28}),
                         [](const testing::TestParamInfo<IndentCase>& info) {
                           return info.param.name;
                         });

struct SpacingCase {
  const char* name;
  std::vector<Kind> kinds;
  std::vector<bool> blank_before;  // per paragraph after the first
};

class LayoutSpacingTest : public testing::TestWithParam<SpacingCase> {};

// Every paragraph is the letter X; only the blank lines between them are of interest here.
TEST_P(LayoutSpacingTest, BlankLineBeforeAllButTheRestOfASpeech) {
  std::vector<ScriptParagraph> paragraphs;
  std::string expected;
  for (std::size_t i = 0; i < GetParam().kinds.size(); ++i) {
    paragraphs.push_back({GetParam().kinds[i], "X"});
    expected += i > 0 && GetParam().blank_before[i - 1] ? "\n" : "";
    expected += laid_out({{GetParam().kinds[i], "X"}});
  }
  EXPECT_EQ(laid_out(paragraphs), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, LayoutSpacingTest,
    testing::Values(
        SpacingCase{"HeadingThenAction", {Kind::scene_heading, Kind::action}, {true}},
        SpacingCase{"Speech",
                    {Kind::character, Kind::parenthetical, Kind::dialogue, Kind::parenthetical,
                     Kind::dialogue},
                    {false, false, false, false}},
        SpacingCase{
            "NextSpeech", {Kind::character, Kind::dialogue, Kind::character}, {false, true}},
        SpacingCase{"ActionThenDialogue", {Kind::action, Kind::dialogue}, {true}},
        SpacingCase{"TransitionThenParenthetical", {Kind::transition, Kind::parenthetical}, {true}},
        SpacingCase{
            "SpeechThenAction", {Kind::character, Kind::dialogue, Kind::action}, {false, true}},
        SpacingCase{"ActionThenAction", {Kind::action, Kind::action}, {true}},
        SpacingCase{"CenteredThenHeading", {Kind::centered, Kind::scene_heading}, {true}}),
    [](const testing::TestParamInfo<SpacingCase>& info) { return info.param.name; });

TEST(Layout, NothingForNoParagraphs) {
  EXPECT_EQ(laid_out({}), "");
}

TEST(Layout, EachLineOfAParagraphAtItsIndentAndEmptyLinesBare) {
  EXPECT_EQ(laid_out({{Kind::dialogue, "One.\n\nTwo."}}),
            indented(10, "One.") + "\n" + indented(10, "Two."));
  EXPECT_EQ(laid_out({{Kind::centered, "THE END\nOF IT ALL"}}),
            indented(26, "THE END") + indented(25, "OF IT ALL"));
}

// A paragraph longer than the page stays one line: cut at a page width, its text would put
// "12 INT. HALL" at the start of a line, which reads as a scene heading.
TEST(Layout, NeverWraps) {
  const std::string action = std::string(55, 'x') + " 12 INT. HALL - DAY";
  EXPECT_EQ(laid_out({{Kind::action, action}}), action + "\n");
  EXPECT_EQ(laid_out({{Kind::dialogue, action}}), indented(10, action));
}

// Each heading is marked at its line, blank lines and lines of other paragraphs counted, with the
// number it carries; one without text heads nothing.
TEST(Layout, MarksHeadingsAtTheirLines) {
  const ScriptText text = lay_out_screenplay({{Kind::action, "Title\nby A. Writer"},
                                              {Kind::scene_heading, "1 INT. X 1", "1"},
                                              {Kind::character, "MARA"},
                                              {Kind::dialogue, "One.\n\nTwo."},
                                              {Kind::scene_heading, ".OPENING"},
                                              {Kind::scene_heading, " "},
                                              {Kind::scene_heading, "A7 EXT. Y A7", "A7"}});
  EXPECT_EQ(text.marked_headings, (std::vector<MarkedHeading>{{3, "1"}, {10, ""}, {14, "A7"}}));
  const std::vector<std::string_view> lines(Lines(text.text).begin(), Lines(text.text).end());
  EXPECT_EQ(lines[3], "1 INT. X 1");
  EXPECT_EQ(lines[10], ".OPENING");
  EXPECT_EQ(lines[14], "A7 EXT. Y A7");
}

struct CentringCase {
  const char* name;
  std::string line;
  std::size_t indent;
};

class LayoutCentringTest : public testing::TestWithParam<CentringCase> {};

TEST_P(LayoutCentringTest, CentresByColumnsOnThePage) {
  EXPECT_EQ(laid_out({{Kind::centered, GetParam().line}}),
            indented(GetParam().indent, GetParam().line));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, LayoutCentringTest,
    testing::Values(CentringCase{"Ascii", "CAFE", 28},
                    CentringCase{"TwoByteLetter", "CAF\u00C9", 28},
                    CentringCase{"CombiningAccent", "CAFE\u0301", 28},
                    CentringCase{"FourByteLetter", "\U0001D49E\U0001D49C\U0001D4A2\U0001D4AE", 28},
                    CentringCase{"WideCharacters", "\u6E2F\u306E\u591C", 27},
                    CentringCase{"Fullwidth", "\uFF21\uFF22", 28},
                    CentringCase{"OddWidth", "ABC", 28},
                    CentringCase{"PageWide", std::string(60, 'A'), 0},
                    CentringCase{"WiderThanPage", std::string(70, 'A'), 0}),
    [](const testing::TestParamInfo<CentringCase>& info) { return info.param.name; });

}  // namespace
}  // namespace tavrin
