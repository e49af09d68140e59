/*
 * Builds small Final Draft documents as strings, converts them with final_draft_script_text and
 * compares what comes back: the plain text, the marked headings, the revision marks or the
 * failure's message. The helpers at the top wrap a case's paragraphs in a whole document, and the
 * tables of cases feed one test body for each kind of result. Line numbers in marks count from 0
 * in the converted text, while those in failures count from 1 in the document, so a change to the
 * helpers' markup moves the expected places.
 */
#include "engine/reading/final_draft_script.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/analysis/script_analysis.h"
#include "engine/export/scene_export.h"
#include "engine/text/unicode_text.h"
#include "tavrin/engine_error.h"
#include "tests/support/engine_failures.h"
#include "tests/support/marked_headings.h"
#include "tests/support/screenplay.h"
#include "tests/support/test_files.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;

using test::write_file;

// The tests hand over the bytes themselves; the path is there to be quoted in failure messages.
const fs::path kScript = "/x/Pilot.fdx";

std::string final_draft(const std::string& content, const std::string& after_content = "") {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\n"
         "<FinalDraft DocumentType=\"Script\" Template=\"No\" Version=\"5\">\n"
         "<Content>\n" +
         content + "</Content>\n" + after_content + "</FinalDraft>\n";
}

// The text goes in unescaped, so a case can pass references, CDATA or broken bytes. For the type
// Action the text begins at column 32, behind 25 characters of the Paragraph tag and 6 of the Text
// tag.
std::string paragraph(const std::string& type, const std::string& text) {
  return "<Paragraph Type=\"" + type + "\"><Text>" + text + "</Text></Paragraph>\n";
}

std::string indented(std::size_t columns, const std::string& line) {
  return std::string(columns, ' ') + line + "\n";
}

std::string converted(std::string_view bytes) {
  return final_draft_script_text(std::string(bytes), kScript).text;
}

// Gives the failure's message, so that its wording and place can be compared whole.
std::string failure_of(std::string_view bytes) {
  return test::failure_of([&] { converted(bytes); });
}

struct ConversionCase {
  const char* name;
  std::string document;
  std::string text;
};

class FinalDraftConversionTest : public testing::TestWithParam<ConversionCase> {};

TEST_P(FinalDraftConversionTest, GivesThePlainTextScript) {
  EXPECT_EQ(converted(GetParam().document), GetParam().text);
}

// A heading's number is printed on both sides of it, as in a shooting script, and an empty number
// counts as none. A line break inside a heading becomes a blank, because the heading must stay on
// one line. A number on another type of paragraph is dropped.
INSTANTIATE_TEST_SUITE_P(
    Headings, FinalDraftConversionTest,
    testing::Values(
        ConversionCase{"Numbered",
                       final_draft("<Paragraph Number=\"12\" Type=\"Scene Heading\">"
                                   "<SceneProperties Length=\"1/8\" Page=\"1\" Title=\"\"/>"
                                   "<Text>INT. KITCHEN - DAY</Text></Paragraph>\n"),
                       "12 INT. KITCHEN - DAY 12\n"},
        ConversionCase{"PartNumber",
                       final_draft("<Paragraph Number=\"4pt1/2\" Type=\"Scene Heading\">"
                                   "<Text>INT. CAR - NIGHT</Text></Paragraph>\n"),
                       "4pt1/2 INT. CAR - NIGHT 4pt1/2\n"},
        ConversionCase{"Unnumbered", final_draft(paragraph("Scene Heading", "INT -- HALL -- DAY")),
                       "INT -- HALL -- DAY\n"},
        ConversionCase{"EmptyNumber",
                       final_draft("<Paragraph Number=\"\" Type=\"Scene Heading\">"
                                   "<Text>INT -- HALL -- DAY</Text></Paragraph>\n"),
                       "INT -- HALL -- DAY\n"},
        ConversionCase{"Omitted",
                       final_draft("<Paragraph Number=\"3\" Type=\"Scene Heading\">"
                                   "<Text>OMITTED</Text></Paragraph>\n"),
                       "3 OMITTED 3\n"},
        ConversionCase{"LineBreakBecomesBlank",
                       final_draft("<Paragraph Number=\"7\" Type=\"Scene Heading\">"
                                   "<Text>EXT. PIER\n</Text><Text>- NIGHT</Text></Paragraph>\n"),
                       "7 EXT. PIER - NIGHT 7\n"},
        ConversionCase{"NumberOnlyOnHeadings",
                       final_draft("<Paragraph Number=\"5\" Type=\"Action\">"
                                   "<Text>INT. KITCHEN</Text></Paragraph>\n"),
                       "INT. KITCHEN\n"}),
    [](const testing::TestParamInfo<ConversionCase>& info) { return info.param.name; });

// Runs are joined with nothing between them, so "The ket" and "tle" give one word. A carriage
// return with its line feed is one break, whether typed or given as references, which is why the
// LineBreaks case has seven lines. The NeverWrapped line is 55 + 13 = 68 columns long; broken
// before "12 INT. HALL", it would leave a line that reads as a numbered heading.
INSTANTIATE_TEST_SUITE_P(
    Text, FinalDraftConversionTest,
    testing::Values(
        ConversionCase{"RunsSplitMidWord",
                       final_draft("<Paragraph Type=\"Action\"><Text>The ket</Text>"
                                   "<Text Style=\"Bold+Underline\">tle</Text>"
                                   "<Text AdornmentStyle=\"0\" Revision=\"2\"> </Text>"
                                   "<Text Style=\"Italic\">boils.</Text></Paragraph>\n"),
                       "The kettle boils.\n"},
        ConversionCase{"Escapes",
                       final_draft(paragraph("Action",
                                             "Tom &amp; Jerry &lt;3 &#233;t&#xE9; "
                                             "<![CDATA[<b>&amp;</b>]]>")),
                       "Tom & Jerry <3 \u00E9t\u00E9 <b>&amp;</b>\n"},
        ConversionCase{
            "TextAndCdataInTurn",
            final_draft(paragraph("Action", "<![CDATA[one]]> two <![CDATA[three]]> four")),
            "one two three four\n"},
        ConversionCase{"LineBreaks",
                       final_draft(paragraph("Dialogue",
                                             "one\ntwo\r\nthree\rfour&#13;five"
                                             "&#13;&#10;six&#10;seven")),
                       indented(10, "one") + indented(10, "two") + indented(10, "three") +
                           indented(10, "four") + indented(10, "five") + indented(10, "six") +
                           indented(10, "seven")},
        ConversionCase{"NeverWrapped",
                       final_draft(paragraph("Action", std::string(55, 'x') + " 12 INT. HALL")),
                       std::string(55, 'x') + " 12 INT. HALL\n"},
        ConversionCase{"EmptyScript", final_draft(""), ""}),
    [](const testing::TestParamInfo<ConversionCase>& info) { return info.param.name; });

// One blank line parts paragraphs, except within a speech, where the name, the parenthetical and
// the words follow each other directly. Speech is indented by 20, 15 and 10 columns. Acts and
// centred title lines are centred in 60 columns: "ACT ONE" has 7 letters and blanks, so (60 - 7) /
// 2 gives 26, and "TITLE" gets 27. Right-aligned title lines start at column 40 like transitions,
// and types without a layout of their own stand at the left margin. The title page comes first in
// the text though it follows the content in the document.
INSTANTIATE_TEST_SUITE_P(
    Layout, FinalDraftConversionTest,
    testing::Values(
        ConversionCase{
            "Speech",
            final_draft(paragraph("Scene Heading", "INT -- HALL -- DAY") +
                        paragraph("Action", "Rain.") + paragraph("Character", "MARA") +
                        paragraph("Parenthetical", "(quietly)") + paragraph("Dialogue", "Go.") +
                        paragraph("Transition", "CUT TO:")),
            "INT -- HALL -- DAY\n\nRain.\n\n" + indented(20, "MARA") + indented(15, "(quietly)") +
                indented(10, "Go.") + "\n" + indented(40, "CUT TO:")},
        ConversionCase{
            "LeftMarginTypes",
            final_draft(paragraph("General", "General.") + paragraph("Shot", "ANGLE") +
                        paragraph("Cast List", "MARA, JONAH") + paragraph("Teaser", "Own type.") +
                        "<Paragraph><Text>No type.</Text></Paragraph>\n"),
            "General.\n\nANGLE\n\nMARA, JONAH\n\nOwn type.\n\nNo type.\n"},
        ConversionCase{"Acts",
                       final_draft(paragraph("New Act", "ACT ONE") +
                                   paragraph("End of Act", "END OF ACT ONE")),
                       indented(26, "ACT ONE") + "\n" + indented(23, "END OF ACT ONE")},
        ConversionCase{
            "DualDialogueLeftSpeakerFirst",
            final_draft("<Paragraph>\n<DualDialogue>\n" + paragraph("Character", "MARA") +
                        paragraph("Dialogue", "Left.") + paragraph("Character", "JONAH") +
                        paragraph("Parenthetical", "(over her)") + paragraph("Dialogue", "Right.") +
                        "</DualDialogue>\n" + "</Paragraph>\n" + paragraph("Action", "After.")),
            indented(20, "MARA") + indented(10, "Left.") + "\n" + indented(20, "JONAH") +
                indented(15, "(over her)") + indented(10, "Right.") + "\nAfter.\n"},
        ConversionCase{
            "TitlePageFirst",
            final_draft(paragraph("Scene Heading", "INT -- HALL -- DAY"),
                        "<TitlePage><Content>\n"
                        "<Paragraph Alignment=\"Center\"><Text>TITLE</Text></Paragraph>\n"
                        "<Paragraph Alignment=\"Left\"><Text>Agent</Text></Paragraph>\n"
                        "<Paragraph Alignment=\"Right\"><Text>Draft</Text></Paragraph>\n"
                        "</Content></TitlePage>\n"),
            indented(27, "TITLE") + "\nAgent\n\n" + indented(40, "Draft") +
                "\nINT -- HALL -- DAY\n"}),
    [](const testing::TestParamInfo<ConversionCase>& info) { return info.param.name; });

// What Final Draft keeps besides the printed script: outline elements, scene summaries, script
// notes, dynamic labels, and the document's settings outside its content.
INSTANTIATE_TEST_SUITE_P(
    Skipped, FinalDraftConversionTest,
    testing::Values(
        ConversionCase{
            "OutlineElements",
            final_draft(paragraph("Outline", "Act two") + paragraph("Outline Body", "They meet.") +
                        paragraph("Action", "Rain.")),
            "Rain.\n"},
        ConversionCase{
            "InsideParagraphs",
            final_draft("<Paragraph Number=\"1\" Type=\"Scene Heading\">"
                        "<SceneProperties Length=\"1\" Page=\"1\" Title=\"Arrival\"><Summary>"
                        "<Paragraph Type=\"Action\"><Text>Summary.</Text></Paragraph>"
                        "</Summary></SceneProperties><Text>INT. HALL</Text></Paragraph>\n"
                        "<Paragraph Type=\"Action\"><Text>Rain </Text>"
                        "<ScriptNote ID=\"4\"><Paragraph><Text>Note.</Text></Paragraph>"
                        "</ScriptNote><DynamicLabel Type=\"Page #\"/><Text>falls.</Text>"
                        "</Paragraph>\n"),
            "1 INT. HALL 1\n\nRain falls.\n"},
        ConversionCase{
            "OutsideContent",
            final_draft(paragraph("Action", "Rain."),
                        "<ElementSettings Type=\"Action\"><FontSpec Style=\"\"/>"
                        "<ParagraphSpec Alignment=\"Left\"/></ElementSettings>\n"
                        "<HeaderAndFooter><Header><Paragraph><Text>Header.</Text></Paragraph>"
                        "</Header></HeaderAndFooter>\n"
                        "<SmartType><Characters><Character>MARA</Character></Characters>"
                        "</SmartType>\n"
                        "<Revisions><Revision ID=\"1\" Name=\"Blue\"/></Revisions>\n"
                        "<ScriptNotes><ScriptNote><Paragraph><Text>Note.</Text></Paragraph>"
                        "</ScriptNote></ScriptNotes>\n"
                        "<TagData><TagCategories/></TagData>\n"),
            "Rain.\n"}),
    [](const testing::TestParamInfo<ConversionCase>& info) { return info.param.name; });

// A mark is the heading's line in the converted text, counted from 0, and its number, empty if it
// has none.
struct MarkCase {
  const char* name;
  std::string document;
  std::vector<MarkedHeading> marks;
};

class FinalDraftMarkTest : public testing::TestWithParam<MarkCase> {};

// The marks come from the paragraph's type, so an action line worded like a heading gets none and
// a heading in free words gets one.
TEST_P(FinalDraftMarkTest, MarksEverySceneHeadingParagraph) {
  EXPECT_EQ(final_draft_script_text(GetParam().document, kScript).marked_headings,
            GetParam().marks);
}

std::string numbered_heading(const std::string& number, const std::string& text) {
  return "<Paragraph Number=\"" + number + "\" Type=\"Scene Heading\"><Text>" + text +
         "</Text></Paragraph>\n";
}

INSTANTIATE_TEST_SUITE_P(
    Headings, FinalDraftMarkTest,
    testing::Values(
        MarkCase{"WhateverTheirWords",
                 final_draft(paragraph("Scene Heading", "OPENING TITLES") +
                             paragraph("Action", "INT. KITCHEN - DAY") +
                             paragraph("Scene Heading", "kitchen, later")),
                 {{0, ""}, {4, ""}}},
        MarkCase{
            "WithTheirNumbers",
            final_draft(numbered_heading("A1", "INT. HALL") + paragraph("Action", "Rain.") +
                        numbered_heading("12-A", "I/E CAR") + numbered_heading("3", "OMITTED")),
            {{0, "A1"}, {4, "12-A"}, {6, "3"}}},
        MarkCase{"AfterTitlePageAndSpeech",
                 final_draft(paragraph("Character", "MARA") + paragraph("Dialogue", "One\ntwo.") +
                                 numbered_heading("5", "EXT. PIER"),
                             "<TitlePage><Content>\n"
                             "<Paragraph Alignment=\"Center\"><Text>TITLE</Text></Paragraph>\n"
                             "</Content></TitlePage>\n"),
                 {{6, "5"}}},
        MarkCase{
            "EmptyHeadingsHeadNothing",
            final_draft(paragraph("Scene Heading", "INT. HALL") + paragraph("Action", "Rain.") +
                        paragraph("Scene Heading", "") + paragraph("Scene Heading", " ")),
            {{0, ""}}},
        MarkCase{
            "TitlePageHeadsNothing",
            final_draft("", "<TitlePage><Content>\n" + paragraph("Scene Heading", "INT. HALL") +
                                "</Content></TitlePage>\n"),
            {}}),
    [](const testing::TestParamInfo<MarkCase>& info) { return info.param.name; });

// A mark starts with the line in the converted text, counted from 0, and ends with the colour's
// name, which is empty when none can be told.
struct RevisionCase {
  const char* name;
  std::string document;
  std::vector<RevisionMark> marks;
};

class FinalDraftRevisionTest : public testing::TestWithParam<RevisionCase> {};

TEST_P(FinalDraftRevisionTest, MarksTheLinesOfRevisedText) {
  EXPECT_EQ(final_draft_script_text(GetParam().document, kScript).revision_marks, GetParam().marks);
}

// The attribute's name is a parameter because both Revision and RevisionID must be understood.
std::string revised_run(const std::string& attribute, const std::string& id,
                        const std::string& text) {
  return "<Text " + attribute + "=\"" + id + "\">" + text + "</Text>";
}

// The names are worded differently on purpose of the cases: "Blue Rev." must give Blue and "2nd
// Pink Revision" Double Pink, while "Revision 3" names no colour. The set stands behind the
// content that refers to it, so a run's ID is met before its name.
const std::string kRevisionSet =
    "<Revisions ActiveSet=\"2\" RevisionMode=\"Yes\" ShowAllMarks=\"No\">\n"
    "<Revision Color=\"#000000000000\" ID=\"0\" Mark=\"*\" Name=\"White\"/>\n"
    "<Revision Color=\"#00000000FFFF\" ID=\"1\" Mark=\"*\" Name=\"Blue Rev.\"/>\n"
    "<Revision Color=\"#FFFF0000FFFF\" ID=\"2\" Mark=\"*\" Name=\"2nd Pink Revision\"/>\n"
    "<Revision ID=\"3\" Mark=\"*\" Name=\"Revision 3\"/>\n"
    "</Revisions>\n";

INSTANTIATE_TEST_SUITE_P(
    Revisions, FinalDraftRevisionTest,
    testing::Values(
        // Final Draft writes Revision on a run; files of other programs RevisionID.
        RevisionCase{"ColourFromTheRevisionSet",
                     final_draft("<Paragraph Type=\"Action\"><Text>Rain </Text>" +
                                     revised_run("Revision", "1", "falls.") + "</Paragraph>\n" +
                                     "<Paragraph Type=\"Action\">" +
                                     revised_run("RevisionID", "2", "Wind.") + "</Paragraph>\n",
                                 kRevisionSet),
                     {{0, 1, "Blue"}, {2, 1, "Double Pink"}}},
        RevisionCase{
            "OnlyTheLinesThatHoldIt",
            final_draft("<Paragraph Type=\"Character\"><Text>MARA</Text></Paragraph>\n"
                        "<Paragraph Type=\"Dialogue\"><Text>One\ntwo\n</Text>" +
                            revised_run("Revision", "1", "three\nfour.") + "</Paragraph>\n",
                        kRevisionSet),
            {{3, 1, "Blue"}, {4, 1, "Blue"}}},
        RevisionCase{
            "UnrevisedAndBlankRunsMarkNothing",
            final_draft("<Paragraph Type=\"Action\">" + revised_run("Revision", "0", "Rain.") +
                            revised_run("Revision", "1", " ") + "</Paragraph>\n",
                        kRevisionSet),
            {}},
        RevisionCase{"AHeadingOnItsOneLineTheLatestColour",
                     final_draft("<Paragraph Number=\"4\" Type=\"Scene Heading\">" +
                                     revised_run("Revision", "2", "INT.\n") +
                                     revised_run("Revision", "1", "HALL") + "</Paragraph>\n",
                                 kRevisionSet),
                     {{0, 1, "Double Pink"}}},
        RevisionCase{
            "ARevisionWithoutColourOrSet",
            final_draft("<Paragraph Type=\"Action\">" + revised_run("Revision", "3", "Rain.") +
                            "</Paragraph>\n" + "<Paragraph Type=\"Action\">" +
                            revised_run("Revision", "7", "Wind.") + "</Paragraph>\n",
                        kRevisionSet),
            {{0, 1, ""}, {2, 1, ""}}},
        RevisionCase{"NotOnTheTitlePage",
                     final_draft(paragraph("Action", "Rain."),
                                 kRevisionSet + "<TitlePage><Content>\n<Paragraph>" +
                                     revised_run("Revision", "1", "TITLE") +
                                     "</Paragraph>\n</Content></TitlePage>\n"),
                     {}}),
    [](const testing::TestParamInfo<RevisionCase>& info) { return info.param.name; });

// A text of the Basic Multilingual Plane in UTF-16, with its byte-order mark.
std::string utf16(std::string_view utf8, bool big_endian) {
  std::string bytes = big_endian ? "\xFE\xFF" : "\xFF\xFE";
  for (std::size_t offset = 0; offset < utf8.size();) {
    const unicode::CodePoint c = unicode::decode(utf8, offset);
    const auto high = static_cast<char>(c.value >> 8), low = static_cast<char>(c.value & 0xFF);
    // The braces build a string of exactly two characters, so a zero byte is kept; ASCII text has
    // one in every unit.
    bytes += big_endian ? std::string{high, low} : std::string{low, high};
    // Moves by the character's length in UTF-8, which differs from the two bytes written.
    offset += c.length;
  }
  return bytes;
}

TEST(FinalDraftEncoding, DecodesUtf16AndLatin1) {
  // This document has no XML declaration, so in UTF-16 the byte-order mark alone tells the
  // encoding. The Latin-1 document further down names its encoding in the declaration instead, and
  // its single byte E9 must come out as the two bytes of UTF-8.
  const std::string document = "<FinalDraft><Content>" +
                               paragraph("Action", "Caf&#233; &#x6E2F;.") +
                               "</Content></FinalDraft>";
  const std::string text = "Caf\u00E9 \u6E2F.\n";
  EXPECT_EQ(converted(utf16(document, false)), text);
  EXPECT_EQ(converted(utf16(document, true)), text);
  EXPECT_EQ(converted("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<FinalDraft><Content>" +
                      paragraph("Action", "Caf\xE9.") + "</Content></FinalDraft>"),
            "Caf\u00E9.\n");
}

TEST(FinalDraftEncoding, RefusesInvalidUtf8WithItsPlace) {
  EXPECT_EQ(failure_of(final_draft(paragraph("Action", "Caf\u00E9 \xC3("))),
            "\"/x/Pilot.fdx\" is not valid UTF-8: line 4, column 37");
}

// What the text cannot hold (bytes that are no UTF-8, NUL, a line break inside a heading) never
// reaches it from a character reference: XML forbids the character and the text gets U+FFFD.
TEST(FinalDraftEncoding, ReferencesToForbiddenCharactersGiveReplacementCharacters) {
  // The two numbers in WrapsAroundToALetter are 2^32 + 66 and 2^32 + 65: cut to 32 bits they would
  // become the letters B and A, so the value must be checked without wrapping. Escapes are decoded
  // once, so "&amp;#0;" gives the characters "&#0;" and not a reference to read again. In CDATA
  // and comments nothing is a reference. A break at the end of a heading's number is dropped and
  // one inside it becomes a blank, which keeps the heading on one line.
  const struct {
    const char* name;
    std::string content, text;
  } cases[] = {
      {"Surrogates", paragraph("Action", "a&#xD800;b&#xDFFF;c"), "a\uFFFDb\uFFFDc\n"},
      {"PastTheLastCharacter", paragraph("Action", "a&#x110000;b"), "a\uFFFDb\n"},
      {"Nul", paragraph("Action", "a&#0;b&#x0;c"), "a\uFFFDb\uFFFDc\n"},
      {"ControlCharacter", paragraph("Action", "a&#1;b&#x1F;c"), "a\uFFFDb\uFFFDc\n"},
      {"NotACharacter", paragraph("Action", "a&#xFFFE;b"), "a\uFFFDb\n"},
      {"WrapsAroundToALetter", paragraph("Action", "a&#4294967362;b&#x100000041;c"),
       "a\uFFFDb\uFFFDc\n"},
      {"AllowedOnesStay", paragraph("Action", "&#65;&#x1F600;&#9;"), "A\U0001F600\t\n"},
      {"InAComment", "<!-- &#0; -->" + paragraph("Action", "a"), "a\n"},
      {"InCdata", "<Paragraph Type=\"Action\"><Text><![CDATA[&#0;]]></Text></Paragraph>", "&#0;\n"},
      // Where a reference stands is the parser's to tell, not a reading of the text for "<!--".
      {"AfterAProcessingInstructionThatMentionsAComment",
       "<?note <!-- ?>" + paragraph("Action", "a&#x110000;b&#0;c"), "a\uFFFDb\uFFFDc\n"},
      {"AfterAnAttributeThatMentionsCdata",
       "<Paragraph Type=\"Action\" Note=\"<![CDATA[\"><Text>a&#xD800;b</Text></Paragraph>" +
           paragraph("Action", "c&#0;d"),
       "a\uFFFDb\n\nc\uFFFDd\n"},
      {"EscapedAmpersandDecodedOnce", paragraph("Action", "a&amp;#0;b&amp;amp;"), "a&#0;b&amp;\n"},
      {"UnknownOrUnfinishedStaysAsItStands", paragraph("Action", "a&nbsp;b&#12c&#;d&"),
       "a&nbsp;b&#12c&#;d&\n"},
      {"NumberOnOneLine",
       "<Paragraph Number=\"12&#13;&#10;\" Type=\"Scene Heading\"><Text>INT. A</Text>"
       "</Paragraph>",
       "12 INT. A 12\n"},
      {"NumberWithABreakInside",
       "<Paragraph Number=\"1&#10;2\" Type=\"Scene Heading\"><Text>INT. A</Text></Paragraph>",
       "1 2 INT. A 1 2\n"},
      {"NumberWithAForbiddenCharacter",
       "<Paragraph Number=\"1&#xD800;\" Type=\"Scene Heading\"><Text>INT. A</Text>"
       "</Paragraph>",
       "1\uFFFD INT. A 1\uFFFD\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(converted(final_draft(c.content)), c.text) << c.name;
  }
}

TEST(FinalDraftEncoding, RefusesANulByteWithItsPlace) {
  // The length 3 is given because a string made from the literal alone would end before the NUL.
  // It is the second character of the text, hence column 33.
  EXPECT_EQ(failure_of(final_draft(paragraph("Action", std::string("a\0b", 3)))),
            "\"/x/Pilot.fdx\" is not well-formed XML: line 4, column 33: NUL character");
}

// The whole message is compared, so the path, the line, the column and the parser's own wording
// must all match.
struct MalformedCase {
  const char* name;
  std::string document;
  std::string failure;
};

class FinalDraftMalformedTest : public testing::TestWithParam<MalformedCase> {};

TEST_P(FinalDraftMalformedTest, NamesLineAndColumn) {
  EXPECT_EQ(failure_of(GetParam().document), GetParam().failure);
}

const std::string kMismatch =
    "<FinalDraft>\n<Content>\n  <Paragraph><Text>\u00C9t\u00E9</Paragrap>\n</Content>\n"
    "</FinalDraft>\n";
const std::string kMismatchFailure =
    "\"/x/Pilot.fdx\" is not well-formed XML: line 3, column 25: Start-end tags mismatch";

INSTANTIATE_TEST_SUITE_P(
    Documents, FinalDraftMalformedTest,
    testing::Values(
        MalformedCase{"Mismatch", kMismatch, kMismatchFailure},
        MalformedCase{"MismatchAfterByteOrderMark", "\xEF\xBB\xBF" + kMismatch, kMismatchFailure},
        MalformedCase{"MismatchInUtf16", utf16(kMismatch, false), kMismatchFailure},
        MalformedCase{"CrLfLineEnds",
                      "<FinalDraft>\r\n<Content>\r\n<Paragraph Type=>\r\n</Content>\r\n",
                      "\"/x/Pilot.fdx\" is not well-formed XML: line 3, column 17: "
                      "Error parsing element attribute"},
        MalformedCase{"CrLineEnds", "<FinalDraft>\r<Content>\r<Paragraph Type=>\r</Content>\r",
                      "\"/x/Pilot.fdx\" is not well-formed XML: line 3, column 17: "
                      "Error parsing element attribute"},
        MalformedCase{"Unclosed", "<FinalDraft>\n<Content>\n",
                      "\"/x/Pilot.fdx\" is not well-formed XML: line 2, column 10: "
                      "Start-end tags mismatch"}),
    [](const testing::TestParamInfo<MalformedCase>& info) { return info.param.name; });

// The size is checked before anything is read: the bytes past the first page are only reserved,
// never touched, so the test costs neither time nor memory.
TEST(FinalDraftLimits, RefusesMoreThan100Mb) {
  // One byte over the limit: 100 * 1,048,576 + 1 = 104,857,601, so a MB is 2^20 bytes here.
  constexpr std::size_t size = (std::size_t{100} << 20) + 1;
  void* const memory = ::mmap(nullptr, size, PROT_READ | PROT_WRITE,
                              MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  // On failure mmap gives MAP_FAILED and not null, and copying to that address would crash the
  // test, so it must end here.
  ASSERT_NE(memory, MAP_FAILED);
  const std::string_view start = "<FinalDraft><Content>";
  std::memcpy(memory, start.data(), start.size());
  // Untouched pages of the mapping read as zeros, and a NUL would be refused as malformed XML.
  // Getting the message about the size shows that the limit is checked before parsing.
  EXPECT_EQ(failure_of(std::string_view(static_cast<const char*>(memory), size)),
            "\"/x/Pilot.fdx\" is larger than 100 MB");
  ::munmap(memory, size);
}

TEST(FinalDraftLimits, NeitherExpandsNorFetchesDeclaredEntities) {
  const test::TemporaryFolder folder;
  const fs::path secret = folder.path() / "secret.txt";
  // The file really exists and can be read, so if the parser did follow the outer entity, its
  // words would turn up in the text and the comparison would fail.
  write_file(secret, "SECRET");
  const std::string document =
      "<?xml version=\"1.0\"?>\n<!DOCTYPE FinalDraft [\n"
      "  <!ENTITY inner \"EXPANDED\">\n"
      "  <!ENTITY outer SYSTEM \"file://" +
      secret.string() +
      "\">\n]>\n"
      "<FinalDraft><Content>" +
      paragraph("Action", "&inner;&outer;") + "</Content></FinalDraft>\n";
  // Both references stay as they are typed, like unknown ones: the inner entity is declared in the
  // document itself and the outer one names a file, and neither value may appear.
  EXPECT_EQ(converted(document), "&inner;&outer;\n");
}

}  // namespace
}  // namespace tavrin
