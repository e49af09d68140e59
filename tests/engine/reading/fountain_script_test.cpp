/*
 * Checks how Fountain source text is turned into laid-out screenplay text. Most checks are
 * table-driven: a case pairs a piece of Fountain with the paragraphs it should be read as, one
 * shared test body converts the first and lays out the second, and the two results must agree in
 * text and in marked headings. The tables are grouped by the rule they probe, and the small
 * builder functions keep the expected paragraphs readable. A separate test at the end feeds in
 * very long lines whose markers have no partner.
 */
#include "engine/reading/fountain_script.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/analysis/script_analysis.h"
#include "engine/export/scene_export.h"
#include "engine/reading/screenplay_layout.h"
#include "tests/support/marked_headings.h"
#include "tests/support/screenplay.h"
#include "tests/support/test_files.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;

// The number is given twice for a numbered scene: written out on both sides of the text, and again
// by itself as the third member. "INT. KITCHEN - DAY #12A#" is therefore expected as heading("12A
// INT. KITCHEN - DAY 12A", "12A"). Without a second argument the heading is one that has no
// number.
ScriptParagraph heading(std::string text, std::string scene_number = "") {
  return {ParagraphKind::scene_heading, std::move(text), std::move(scene_number)};
}
ScriptParagraph action(std::string text) {
  return {ParagraphKind::action, std::move(text)};
}
// Takes the cue as it should come out, with Fountain's own marks gone: "@McCLANE" is expected as
// "McCLANE", and "JONAH (CONT'D) ^" as "JONAH (CONT'D)".
ScriptParagraph cue(std::string text) {
  return {ParagraphKind::character, std::move(text)};
}
// The brackets belong to the text and must be passed in.
ScriptParagraph parenthetical(std::string text) {
  return {ParagraphKind::parenthetical, std::move(text)};
}
ScriptParagraph dialogue(std::string text) {
  return {ParagraphKind::dialogue, std::move(text)};
}
ScriptParagraph transition(std::string text) {
  return {ParagraphKind::transition, std::move(text)};
}
// Neighbouring centered lines make one paragraph, so they are passed as a single text with a line
// break in it, not as two calls.
ScriptParagraph centered(std::string text) {
  return {ParagraphKind::centered, std::move(text)};
}

struct ConversionCase {
  // Becomes part of the test's name through case_name, so it has to be unique within its table and
  // made of letters, digits and underscores, as GoogleTest demands.
  const char* name;
  std::string fountain;
  std::vector<ScriptParagraph> paragraphs;  // what the text must be the layout of
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ConversionCase. Without it a failing case would be reported as a dump of the struct's bytes.
void PrintTo(const ConversionCase& conversion, std::ostream* out) {
  *out << conversion.name;
}

// Holds no state, since a case is complete in its parameter. The body below runs once for each
// entry of the tables that follow, so a new rule needs just a new entry.
class FountainConversionTest : public testing::TestWithParam<ConversionCase> {};

// The text, and its headings marked with their scene numbers.
TEST_P(FountainConversionTest, GivesTheLayoutOfItsParagraphs) {
  const ScriptText read = fountain_script_text(GetParam().fountain);
  // The expectation goes through the layout function too, so the cases pin down how lines are
  // sorted into paragraphs and stay valid if indents or widths change.
  const ScriptText expected = lay_out_screenplay(GetParam().paragraphs);
  // EXPECT rather than ASSERT, so that a case with wrong text still reports whether its marked
  // headings differ as well.
  EXPECT_EQ(read.text, expected.text);
  EXPECT_EQ(read.marked_headings, expected.marked_headings);
}

std::string case_name(const testing::TestParamInfo<ConversionCase>& info) {
  return info.param.name;
}

// A heading needs an empty line or the start of the text before it. A line of two blanks does not
// count as empty, so in OnlyAfterAnEmptyLine even "EXT. PIER" stays in the action. A type word has
// to end at a dot or blank, which makes "INT -- HALL" a heading but "INT" alone action. The scene
// number is kept apart from emphasis: "#1_2_#" must give 1_2_, where removing the underscores as a
// pair would give 12.
INSTANTIATE_TEST_SUITE_P(
    Headings, FountainConversionTest,
    testing::Values(
        ConversionCase{"AtStartOfFile",
                       "INT. KITCHEN - DAY\nThe kettle boils.\n",
                       {heading("INT. KITCHEN - DAY"), action("The kettle boils.")}},
        ConversionCase{"TypeWordsInAnyCase",
                       "EXT. PIER\n\nest. town\n\nINT./EXT. CAR\n\nInt/Ext VAN\n\nI/E BUS\n\n"
                       "INT.EXT. TRAIN\n\nINT -- HALL -- DAY",
                       {heading("EXT. PIER"), heading("est. town"), heading("INT./EXT. CAR"),
                        heading("Int/Ext VAN"), heading("I/E BUS"), heading("INT.EXT. TRAIN"),
                        heading("INT -- HALL -- DAY")}},
        ConversionCase{
            "TypeWordMustEndAtDotOrBlank",
            "INTERIOR DESIGN\n\nEXTRA. crowd\n\nI/EX\n\nINT",
            {action("INTERIOR DESIGN"), action("EXTRA. crowd"), action("I/EX"), action("INT")}},
        ConversionCase{"OnlyAfterAnEmptyLine",
                       "She waits.\nINT. KITCHEN - DAY\n.FLASHBACK\n  \nEXT. PIER",
                       {action("She waits.\nINT. KITCHEN - DAY\n.FLASHBACK\n\nEXT. PIER")}},
        ConversionCase{"ForcedWithOneDot",
                       ".FLASHBACK\n\n..and then\n\n.\n\n. ",
                       {heading("FLASHBACK"), action("..and then"), action("."), action(".")}},
        ConversionCase{"SceneNumbersInBothMargins",
                       "INT. KITCHEN - DAY #12A#\n\n.OMITTED #4#\n\nEXT. PIER #12pt1/2#  ",
                       {heading("12A INT. KITCHEN - DAY 12A", "12A"), heading("4 OMITTED 4", "4"),
                        heading("12pt1/2 EXT. PIER 12pt1/2", "12pt1/2")}},
        ConversionCase{"SceneNumberWithBlankIsText",
                       "INT. ROOM #1 2#\n\nINT. ROOM ##",
                       {heading("INT. ROOM #1 2#"), heading("INT. ROOM ##")}},
        ConversionCase{"NoteAndBoneyardInside",
                       "Action.\n\n[[moved]] INT. KITCHEN [[dark]] - DAY /* was NIGHT */ #3#\n",
                       {action("Action."), heading("3 INT. KITCHEN - DAY 3", "3")}},
        ConversionCase{"EmphasisRemovedButNotFromTheNumber",
                       "INT. *DARK* ROOM #1_2_#",
                       {heading("1_2_ INT. DARK ROOM 1_2_", "1_2_")}}),
    case_name);

INSTANTIATE_TEST_SUITE_P(
    BoneyardAndNotes, FountainConversionTest,
    testing::Values(
        ConversionCase{
            "HeadingInsideBoneyardIsNone",
            "Action.\n\n/*\nINT. OLD - DAY #9#\n\nOld action.\n*/\n\nINT. NEW - DAY #10#",
            {action("Action."), heading("10 INT. NEW - DAY 10", "10")}},
        ConversionCase{"InsideAndAcrossLines",
                       "She /* slowly */ opens\nthe /* old\nversion of the */ door.",
                       {action("She opens\nthe door.")}},
        ConversionCase{"LineOfOnlyRemovedTextIsAnEmptyLine",
                       "Action.\n/* cut */\nINT. X\n[[end]]",
                       {action("Action."), heading("INT. X")}},
        ConversionCase{"NoteAcrossLines",
                       "MARA\nHello [[a note\nthat goes on]] there.",
                       {cue("MARA"), dialogue("Hello there.")}},
        ConversionCase{"NoteSpansTwoSpaceLineButNoEmptyLine",
                       "A [[b\n  \nc]] d\n\nE [[f\n\ng]] h",
                       {action("A d"), action("E [[f"), action("g]] h")}},
        ConversionCase{"OpenersWithoutClosersStay",
                       "A /* b [[ c\n\nD ]] e",
                       {action("A /* b [[ c"), action("D ]] e")}},
        ConversionCase{"FirstOpenerWins",
                       "A [[ b /* ]] c */ d /* e [[ */ f ]] g",
                       {action("A c */ d f ]] g")}}),
    case_name);

// A line that held nothing but boneyard or notes keeps what stands around it what it was, as an
// empty line would, but under a cue and within a speech.
INSTANTIATE_TEST_SUITE_P(
    RemovedLines, FountainConversionTest,
    testing::Values(
        ConversionCase{"TransitionBoneyardHeading",
                       "Go.\n\nCUT TO:\n/* A scene we lost. */\nEXT. STREET - DAY #3#\nRain.",
                       {action("Go."), transition("CUT TO:"), heading("3 EXT. STREET - DAY 3", "3"),
                        action("Rain.")}},
        ConversionCase{"TransitionLongBoneyardHeading",
                       "Go.\n\nCUT TO:\n/*\nINT. OLD - DAY #2#\n\nOld.\n*/\nEXT. STREET #3#",
                       {action("Go."), transition("CUT TO:"), heading("3 EXT. STREET 3", "3")}},
        ConversionCase{"TransitionNoteHeading",
                       "Go.\n\nCUT TO:\n  [[check the order]]\nEXT. STREET #3#",
                       {action("Go."), transition("CUT TO:"), heading("3 EXT. STREET 3", "3")}},
        ConversionCase{"TransitionSectionHeading",
                       "Go.\n\nCUT TO:\n# ACT TWO\nEXT. STREET #3#",
                       {action("Go."), transition("CUT TO:"), heading("3 EXT. STREET 3", "3")}},
        ConversionCase{"NoteUnderCue",
                       "MARA\n  [[loud]]  \nHello.\n[[end]]",
                       {cue("MARA"), dialogue("Hello.")}},
        ConversionCase{
            "ForcedCueBeforeNote", "@TALK TO:\n[[n]]\nHi.", {cue("TALK TO:"), dialogue("Hi.")}},
        ConversionCase{
            "SpeechGoesOnAcross",
            "MARA\nHello.\n/* Hi. */\n(beat)\nGoodbye.",
            {cue("MARA"), dialogue("Hello."), parenthetical("(beat)"), dialogue("Goodbye.")}},
        ConversionCase{
            "HeadingEndsSpeech",
            "MARA\nHello.\n/* Goodbye. */\nEXT. STREET #3#\n\nRain.",
            {cue("MARA"), dialogue("Hello."), heading("3 EXT. STREET 3", "3"), action("Rain.")}},
        ConversionCase{"CueAfterRemovedLine",
                       "Rain.\n[[wet]]\nMARA\nHello.",
                       {action("Rain."), cue("MARA"), dialogue("Hello.")}},
        ConversionCase{"TitlePageGoesOnAcross",
                       "Title: X\n[[working title]]\nCredit: by\n\nINT. X #1#",
                       {action("Title: X\nCredit: by"), heading("1 INT. X 1", "1")}}),
    case_name);

// A marker with a blank before it cannot close a pair, so the star of "*23" does not end what
// "*69" began, and a pair has to open and close on the same line. The doubled backslashes are C++
// escapes: the source really holds \*9765\* inside two pairs of stars, and the escaped stars
// survive while the pairs go. A backslash before another letter, as in \n there, is kept as it
// stands.
INSTANTIATE_TEST_SUITE_P(
    Emphasis, FountainConversionTest,
    testing::Values(ConversionCase{"MarkersInPairs",
                                   "*Italic* **bold** ***both*** _under_ **bold *in* bold**",
                                   {action("Italic bold both under bold in bold")}},
                    ConversionCase{"MarkersWithoutPartnerStay",
                                   "He dialed *69 and then *23.\n\nA * b *\n\nsnake_case\n\n**",
                                   {action("He dialed *69 and then *23."), action("A * b *"),
                                    action("snake_case"), action("**")}},
                    ConversionCase{"EscapedMarkersAreLiteral",
                                   "Steel types **\\*9765\\*** and \\_ \\n.",
                                   {action("Steel types *9765* and _ \\n.")}},
                    ConversionCase{"NoPairAcrossLines", "*one\ntwo*", {action("*one\ntwo*")}},
                    ConversionCase{
                        "InCuesDialogueAndTitlePage",
                        "Title: _**THE LONG HARBOUR**_\n\n*MARA*\n(**quietly**)\nIt's _mine_.",
                        {action("Title: THE LONG HARBOUR"), cue("MARA"), parenthetical("(quietly)"),
                         dialogue("It's mine.")}}),
    case_name);

INSTANTIATE_TEST_SUITE_P(
    TitlePage, FountainConversionTest,
    testing::Values(
        ConversionCase{"KeysWithContinuedValues",
                       "Title:\n    _**BRICK & STEEL**_\n\tFULL RETIRED\nCredit: Written by\n"
                       "Draft date: 1/20/2012\n\nINT. X #1#",
                       {action("Title:\n    BRICK & STEEL\n    FULL RETIRED\nCredit: Written by\n"
                               "Draft date: 1/20/2012"),
                        heading("1 INT. X 1", "1")}},
        ConversionCase{"EndsAtFirstEmptyLine",
                       "Title: X\nMARA\n\nMARA\nHello.",
                       {action("Title: X\n    MARA"), cue("MARA"), dialogue("Hello.")}},
        ConversionCase{"NoneWithoutKeyOnFirstLine",
                       "MARA\nHello: there.",
                       {cue("MARA"), dialogue("Hello: there.")}},
        ConversionCase{"HeadingWithColonIsNoKey",
                       "INT. HOUSE: DAY #1#\nShe waits.",
                       {heading("1 INT. HOUSE: DAY 1", "1"), action("She waits.")}},
        ConversionCase{
            "ByteOrderMarkDropped", "\xEF\xBB\xBFINT. X #1#", {heading("1 INT. X 1", "1")}}),
    case_name);

// A cue needs an empty line or the start of the text before it, a line directly below it, and at
// least one letter; lower case is allowed in its brackets, or anywhere after "@". Inside a speech
// "#" and "=" lines are spoken text, and indents are dropped. A line of two blanks keeps the
// speech going with an empty line in it, whereas a truly empty line ends it, so "Three." is
// action.
INSTANTIATE_TEST_SUITE_P(
    Speeches, FountainConversionTest,
    testing::Values(
        ConversionCase{
            "CueParentheticalAndDialogue",
            "MARA (V.O.)\n(quietly)\nHello.\n  Still me.\n(beat)\nGo.\n\nShe leaves.",
            {cue("MARA (V.O.)"), parenthetical("(quietly)"), dialogue("Hello.\nStill me."),
             parenthetical("(beat)"), dialogue("Go."), action("She leaves.")}},
        ConversionCase{"ExtensionMayBeLowerCase",
                       "HANS (on the radio)\nNow.",
                       {cue("HANS (on the radio)"), dialogue("Now.")}},
        ConversionCase{"DualDialogueCaretDropped",
                       "MARA\nHi.\n\nJONAH (CONT'D) ^\nHi.",
                       {cue("MARA"), dialogue("Hi."), cue("JONAH (CONT'D)"), dialogue("Hi.")}},
        ConversionCase{"ForcedCue", "@McCLANE\nYippee.", {cue("McCLANE"), dialogue("Yippee.")}},
        ConversionCase{"UpperCaseLineWithoutDialogueIsAction",
                       "BOOM.\n\nThe walls shake.",
                       {action("BOOM."), action("The walls shake.")}},
        ConversionCase{"CueOnlyAfterEmptyLine",
                       "She turns.\nMARA\nsits.",
                       {action("She turns.\nMARA\nsits.")}},
        ConversionCase{"NoLetterNoCue", "1984\nA year.", {action("1984\nA year.")}},
        ConversionCase{"TwoSpaceLineKeepsDialogueAndAction",
                       "MARA\nOne.\n  \nTwo.\n\nThree.\n  \nFOUR\nfive",
                       {cue("MARA"), dialogue("One.\n\nTwo."), action("Three.\n\nFOUR\nfive")}},
        ConversionCase{"DialogueLinesAreNotStructure",
                       "MARA\n# one fan\n= two",
                       {cue("MARA"), dialogue("# one fan\n= two")}},
        ConversionCase{"Lyrics",
                       "MARA\n~Happy birthday\n\n~La la la",
                       {cue("MARA"), dialogue("Happy birthday"), action("La la la")}}),
    case_name);

// An unforced transition needs an empty line on both sides, with the end of the text counting as
// one; ">" lifts that need. Sections, synopses and page breaks vanish but still part what
// surrounds them, so a heading may follow directly. A page break takes at least three signs, so
// "==" remains action. A tab is worth four blanks wherever it stands: two blanks and a tab indent
// "Still." by six.
INSTANTIATE_TEST_SUITE_P(
    OtherElements, FountainConversionTest,
    testing::Values(
        ConversionCase{
            "TransitionBetweenEmptyLines",
            "Go.\n\nCUT TO:\n\nINT. X\n\nSMASH CUT TO:",
            {action("Go."), transition("CUT TO:"), heading("INT. X"), transition("SMASH CUT TO:")}},
        ConversionCase{"NoTransitionWithoutEmptyLineBefore",
                       "Go.\nCUT TO:\n\nCut to: the end",
                       {action("Go.\nCUT TO:"), action("Cut to: the end")}},
        ConversionCase{
            "ForcedTransition", "Go.\n> FADE OUT.", {action("Go."), transition("FADE OUT.")}},
        ConversionCase{
            "Centered", "> THE END <\n>by A. *Writer*<", {centered("THE END\nby A. Writer")}},
        ConversionCase{"ForcedAction",
                       "!BOOM\nThe walls shake.\n\n!INT. NOT A HEADING",
                       {action("BOOM\nThe walls shake."), action("INT. NOT A HEADING")}},
        ConversionCase{"ActionKeepsIndentTabsAsFourSpaces",
                       "\tShe waits.\n  \tStill.  ",
                       {action("    She waits.\n      Still.")}},
        ConversionCase{"SectionsSynopsesAndPageBreaksGo",
                       "# ACT ONE\n\n## Mara\n= Mara finds it.\n\n===\n\nINT. X #1#\n"
                       "= She hides it.\n\n==\n\nEnd.\n\n=====",
                       {heading("1 INT. X 1", "1"), action("=="), action("End.")}},
        ConversionCase{"StructureLineEndsAnElement",
                       "She waits.\n# ACT TWO\nINT. X #2#",
                       {action("She waits."), heading("2 INT. X 2", "2")}},
        ConversionCase{"Empty", "", {}}),
    case_name);

// Openers that never close, on lines of a megabyte: each is text, found without searching the
// rest of the text again for every one of them.
TEST(FountainScript, LongLinesOfUnclosedOpenersStayText) {
  std::string notes_and_boneyard, stars;
  for (int i = 0; i < 100'000; ++i) {
    // Nine bytes a round, so 900,000 in this line, with three kinds of opener and no closer for
    // them.
    notes_and_boneyard += "[[ /* _b ";
    // The blank before the next star keeps it from closing the one before, so the stars find no
    // partner either.
    stars += "*a ";
  }
  // With no empty line between them, the two long lines form one action paragraph. Ending both in
  // "end" matters because blanks at the end of a line are dropped, and the result would then
  // differ from the input.
  const std::string text = notes_and_boneyard + "end\n" + stars + "end";
  // Compared as a truth value: a megabyte of text in a failure message helps nobody.
  EXPECT_TRUE(fountain_script_text(text).text == lay_out_screenplay({action(text)}).text);
}

}  // namespace
}  // namespace tavrin
