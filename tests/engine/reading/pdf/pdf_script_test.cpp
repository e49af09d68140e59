#include "engine/reading/pdf/pdf_reading.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/process/bounded_process.h"
#include "engine/reading/script_reading.h"
#include "engine/script/script_text.h"
#include "tavrin/engine_error.h"
#include "tavrin/script_session.h"
#include "tavrin/type_words.h"
#include "tests/engine/support/analysed_script.h"
#include "tests/support/engine_failures.h"
#include "tests/support/screenplay.h"
#include "tests/support/test_files.h"
#include "tests/support/text_pdf.h"
#include "tests/support/words.h"

extern char** environ;

namespace tavrin {

std::ostream& operator<<(std::ostream& out, const RevisionMark& mark) {
  return out << mark.line << ':' << mark.asterisks;
}

namespace {

namespace fs = std::filesystem;

using samples::TextPage;
using test::write_file;

// Columns of a printed script, from the page's left edge.
constexpr double kSceneNumber = 10, kAction = 15, kDialogue = 25, kParenthetical = 30, kCue = 35,
                 kRightSceneNumber = 73, kAsterisk = 80;
// Lines from the page's top: the margins' furniture, the script's first and last lines.
constexpr double kHeader = 3, kFirst = 6, kLast = 59, kFoot = 60, kFooter = 62;
// Points down from the top of the page of a line's middle, as text_pdf sets it.
constexpr double kPointsPerLine = 12;

std::string spaces(std::size_t count) {
  return std::string(count, ' ');
}

// A case of a table, shown by its name in test names and failures rather than byte by byte.
struct NamedCase {
  const char* name;
};
std::ostream& operator<<(std::ostream& out, const NamedCase& param) {
  return out << param.name;
}
template <typename Case>
std::string case_name(const testing::TestParamInfo<Case>& info) {
  return info.param.name;
}

struct ConversionCase : NamedCase {
  std::vector<TextPage> pages;
  std::string expected;
};

class PdfConversionTest : public testing::TestWithParam<ConversionCase> {};

TEST_P(PdfConversionTest, GivesTheScriptAsText) {
  EXPECT_EQ(read_pdf_script(samples::text_pdf(GetParam().pages), "Pilot.pdf").text,
            GetParam().expected);
}

// Lines rebuilt from the positions of their words.
INSTANTIATE_TEST_SUITE_P(
    Lines, PdfConversionTest,
    testing::Values(
        // Drawn right to left, so that the order on the page counts, not the order of drawing.
        ConversionCase{"HeadingWithSceneNumbersInBothMargins",
                       {{{kRightSceneNumber, kFirst, "12"},
                         {kAction, kFirst, "INT. KITCHEN - DAY"},
                         {kSceneNumber, kFirst, "12"},
                         {kAction, kFirst + 2, "The kettle boils."}}},
                       "12   INT. KITCHEN - DAY" + spaces(40) + "12\n\n     The kettle boils.\n"},
        ConversionCase{"SpeechKeepsItsIndentation",
                       {{{kAction, kFirst, "She waits."},
                         {kCue, kFirst + 2, "MARA"},
                         {kParenthetical, kFirst + 3, "(quietly)"},
                         {kDialogue, kFirst + 4, "It boils."}}},
                       "She waits.\n\n" + spaces(20) + "MARA\n" + spaces(15) + "(quietly)\n" +
                           spaces(10) + "It boils.\n"},
        ConversionCase{"LongSceneNumberOverlappingItsHeading",
                       {{{kSceneNumber, kFirst, "12Apt1/2"}, {kAction, kFirst, "INT. KITCHEN"}}},
                       "12Apt1/2 INT. KITCHEN\n"},
        ConversionCase{"LongSceneNumberTouchingItsHeading",
                       {{{kAction - 8, kFirst, "12Apt1/2"}, {kAction, kFirst, "INT. KITCHEN"}}},
                       "12Apt1/2 INT. KITCHEN\n"},
        ConversionCase{"SceneNumberAlmostTouchingItsHeading",
                       {{{kAction - 3.1, kFirst, "12A"}, {kAction, kFirst, "EXT. PIER"}}},
                       "12A EXT. PIER\n"},
        ConversionCase{"VerticalGapsAsBlankLines",
                       {{{kAction, kFirst, "One."},
                         {kAction, kFirst + 1, "Two."},
                         {kAction, kFirst + 4, "Three."}}},
                       "One.\nTwo.\n\n\nThree.\n"},
        ConversionCase{"NothingBetweenPages",
                       {{{kAction, kFirst, "One."}, {kAction, kLast, "Two."}},
                        {{kAction, kFirst + 2, "Three."}}},
                       "One.\n" + std::string(52, '\n') + "Two.\nThree.\n"},
        ConversionCase{"TextBeyondAscii",
                       {{{kAction, kFirst, "INT. CAFÉ – DAY"}, {kAction, kFirst + 1, "Zoë."}}},
                       "INT. CAFÉ – DAY\nZoë.\n"},
        ConversionCase{"TextOffThePageIgnored",
                       {{{kAction, kFirst, "One."},
                         {-30, kFirst, "Hidden."},
                         {90, kFirst + 1, "Hidden."},
                         {kAction, kFirst + 1, "Two."},
                         {kAction, 70, "Hidden."}}},
                       "One.\nTwo.\n"},
        ConversionCase{"TurnedStampIgnored",
                       {{{kAction, kFirst, "One."},
                         {3, 20, "PROPERTY OF HARBOUR FILMS", 90},
                         {40, 40, "CONFIDENTIAL", -45},
                         {kAction, kFirst + 1, "Two."}}},
                       "One.\nTwo.\n"}),
    case_name<ConversionCase>);

// A page of the script with one line of action at its top and one at its foot.
TextPage page_with(std::vector<samples::PlacedText> furniture) {
  furniture.push_back({kAction, kFirst, "He waits."});
  furniture.push_back({kAction, kLast, "She comes."});
  return furniture;
}
const std::string kPageText = "He waits.\n" + std::string(52, '\n') + "She comes.\n";

// The page furniture removed, and only the furniture.
INSTANTIATE_TEST_SUITE_P(
    Furniture, PdfConversionTest,
    testing::Values(
        ConversionCase{"PageNumber", {page_with({{72, kHeader, "23."}})}, kPageText},
        ConversionCase{"PageNumberWithoutDot", {page_with({{73, kHeader, "23"}})}, kPageText},
        ConversionCase{"InsertedPageNumber", {page_with({{71, kHeader, "23A."}})}, kPageText},
        ConversionCase{"PageNumberAtFoot", {page_with({{40, kFooter, "Page 23"}})}, kPageText},
        ConversionCase{"PageOfPages", {page_with({{36, kFooter, "Page 23 of 120"}})}, kPageText},
        ConversionCase{"PageOfPagesWithSlash", {page_with({{78, kFooter, "23/120"}})}, kPageText},
        ConversionCase{"DashedPageNumber", {page_with({{40, kFooter, "- 23 -"}})}, kPageText},
        ConversionCase{
            "RevisionLabelAndPageNumber",
            {page_with({{kAction, kHeader, "Blue Rev. (03/04/24)"}, {72, kHeader, "23."}})},
            kPageText},
        ConversionCase{"RevisionLabelWithIsoDate",
                       {page_with({{50, kHeader, "PINK REVISIONS 2024-03-04"}})},
                       kPageText},
        ConversionCase{"ColourOfRevisionAndPageNumber",
                       {page_with({{kAction, kHeader, "SALMON"}, {72, kHeader, "23."}})},
                       kPageText},
        ConversionCase{"RevisedPagesAtFoot",
                       {page_with({{kAction, kFooter, "Goldenrod Revised Pages"}})},
                       kPageText},
        ConversionCase{"ShapesOfFurnitureInTheScriptStay",
                       {{{kAction, kFirst, "23."},
                         {kAction, kFirst + 1, "Page 23"},
                         {kAction, kFirst + 2, "Rev. Hale reads the draft of 03/04/24."},
                         {kCue, kFirst + 3, "(MORE)"},
                         {kAction, kFirst + 4, "(CONTINUED)"},
                         {kAction, kFirst + 5, "CONTINUED:"},
                         {kAction, kFirst + 6, "He waits."}}},
                       "23.\nPage 23\nRev. Hale reads the draft of 03/04/24.\n" + spaces(20) +
                           "(MORE)\n(CONTINUED)\nCONTINUED:\nHe waits.\n"},
        ConversionCase{"MarginTextOfOtherShapesStays",
                       {page_with({{kAction, kHeader, "THE LONG HARBOUR"}})},
                       "THE LONG HARBOUR\n\n\n" + kPageText},
        ConversionCase{"ContinuedAcrossPages",
                       {{{kAction, kFirst, "He waits."}, {64, kFoot, "(CONTINUED)"}},
                        {{kAction, kFirst, "CONTINUED:"}, {kAction, kFirst + 2, "She comes."}}},
                       "He waits.\nShe comes.\n"},
        ConversionCase{"ContinuedWithCountAndSceneNumbers",
                       {{{kAction, kFirst, "He waits."}, {64, kFoot, "(CONTINUED)"}},
                        {{kSceneNumber, kFirst, "12A"},
                         {kAction, kFirst, "CONTINUED: (2)"},
                         {kRightSceneNumber, kFirst, "12A"},
                         {kAction, kFirst + 2, "She comes."}}},
                       "He waits.\nShe comes.\n"},
        ConversionCase{"CueAfterContinuedKeepsItsBlankLine",
                       {{{kAction, kLast, "He waits."}, {64, kFoot, "(CONTINUED)"}},
                        {{kSceneNumber, kFirst, "12"},
                         {kAction, kFirst, "CONTINUED:"},
                         {kRightSceneNumber, kFirst, "12"},
                         {kCue, kFirst + 2, "MARA"},
                         {kDialogue, kFirst + 3, "Now."}}},
                       "He waits.\n\n" + spaces(20) + "MARA\n" + spaces(10) + "Now.\n"},
        ConversionCase{"CueAtPageTopAfterActionKeepsItsBlankLine",
                       {{{kAction, kLast, "He waits."}},
                        {{kCue, kFirst, "MARA"}, {kDialogue, kFirst + 1, "Now."}}},
                       "He waits.\n\n" + spaces(20) + "MARA\n" + spaces(10) + "Now.\n"},
        ConversionCase{"ActionAfterSpeechAndContinuedKeepsItsBlankLine",
                       {{{kCue, kLast - 1, "MARA"}, {kDialogue, kLast, "Now."}},
                        {{kAction, kFirst, "CONTINUED:"}, {kAction, kFirst + 2, "She goes."}}},
                       spaces(20) + "MARA\n" + spaces(10) + "Now.\n\nShe goes.\n"},
        ConversionCase{"SpeechAcrossPages",
                       {{{kCue, kLast - 2, "MARA"},
                         {kDialogue, kLast - 1, "It boils."},
                         {kCue, kLast, "(MORE)"},
                         {64, kFoot, "(CONTINUED)"}},
                        {{kSceneNumber, kFirst, "12"},
                         {kAction, kFirst, "CONTINUED:"},
                         {kRightSceneNumber, kFirst, "12"},
                         {kCue, kFirst + 2, "MARA (CONT'D)"},
                         {kDialogue, kFirst + 3, "Now."}}},
                       spaces(10) + "MARA\nIt boils.\nNow.\n"},
        ConversionCase{
            "SpeechAcrossPagesWithTypographicApostrophe",
            {{{kCue, kLast - 1, "MARA"}, {kDialogue, kLast, "It boils."}, {kCue, kFoot, "(MORE)"}},
             {{kCue, kFirst, "MARA (CONT’D)"}, {kDialogue, kFirst + 1, "Now."}}},
            spaces(10) + "MARA\nIt boils.\nNow.\n"},
        ConversionCase{"ContdCueAtPageTopWithoutMoreStays",
                       {{{kCue, kLast - 1, "MARA"}, {kDialogue, kLast, "It boils."}},
                        {{kCue, kFirst, "MARA (CONT'D)"}, {kDialogue, kFirst + 1, "Now."}}},
                       spaces(10) + "MARA\nIt boils.\n\n" + spaces(10) + "MARA (CONT'D)\nNow.\n"},
        ConversionCase{"RevisionAsterisks",
                       {{{kAction, kFirst, "He waits."},
                         {kAsterisk, kFirst, "*"},
                         {kAsterisk, kFirst + 1, "*"},
                         {kAction, kFirst + 2, "She comes."},
                         {kAsterisk, kFirst + 2, "**"}}},
                       "He waits.\n\nShe comes.\n"},
        ConversionCase{"AsterisksInTheScriptStay",
                       {{{kAction, kFirst, "He waits. *"}, {40, kFirst + 1, "* * *"}}},
                       "He waits. *\n" + spaces(25) + "* * *\n"}),
    case_name<ConversionCase>);

// Three pages of the script, each with a line of action at its top and its foot and the furniture
// that `furniture` gives for its page number, 1 to 3.
template <typename Furniture>
std::vector<TextPage> three_pages(Furniture furniture) {
  std::vector<TextPage> pages;
  for (int page = 1; page <= 3; ++page) {
    pages.push_back(page_with(furniture(page)));
  }
  return pages;
}
const std::string kThreePagesText = kPageText + kPageText + kPageText;

using Placed = std::vector<samples::PlacedText>;

std::string page_number(int page, const char* after = ".") {
  return std::to_string(page) + after;
}

// Lines at the same place on most pages, apart from their page numbers, as programs set headers,
// footers and the stamp of an unregistered copy.
INSTANTIATE_TEST_SUITE_P(
    RunningFurniture, PdfConversionTest,
    testing::Values(
        // Final Draft's header: the title at the left, the page number at the right.
        ConversionCase{"HeaderBesideItsPageNumber", three_pages([](int page) {
                         return Placed{{kAction, kHeader, "A Legal Mind"},
                                       {72, kHeader, page_number(76 + page)}};
                       }),
                       kThreePagesText},
        ConversionCase{
            "HeaderAndPageNumberInOneText", three_pages([](int page) {
              return Placed{{kAction, kHeader, "BIG FISH - FINAL  " + page_number(67 + page)}};
            }),
            kThreePagesText},
        ConversionCase{"HeaderOverInsertedPages", three_pages([](int page) {
                         const char* const labels[] = {"", "68.", "68A.", "69."};
                         return Placed{{5, kHeader,
                                        "\"Community\" - #303 - \"Remedial Chaos Theory\"  " +
                                            std::string(labels[page])}};
                       }),
                       kThreePagesText},
        ConversionCase{
            "HeaderOnLeftAndRightPages", three_pages([](int page) {
              return Placed{{page % 2 == 0 ? 60.0 : kAction, kHeader, "THE LONG HARBOUR"}};
            }),
            kThreePagesText},
        // Fade In marks every page of a copy printed without a licence.
        ConversionCase{
            "StampOfAnUnregisteredCopy", three_pages([](int) {
              return Placed{{18, 1, "(Printed with an unregistered version of Fade In)"}};
            }),
            kThreePagesText},
        ConversionCase{"WatermarkLineAtTheFoot", three_pages([](int page) {
                         return Placed{{20, kFooter + 1, "Property of Harbour Films - Copy 7"},
                                       {40, kFooter, "- " + page_number(page, "") + " -"}};
                       }),
                       kThreePagesText},
        // A browser printing a script written as HTML: the date and title at the top, the
        // file's address and the page of pages at the foot.
        ConversionCase{"BrowsersHeaderAndFooter", three_pages([](int page) {
                         return Placed{{2, 1, "1/2/26, 10:14 PM"},
                                       {38, 1, "The Long Harbour"},
                                       {2, kFooter + 2, "file:///home/orla/long_harbour.html"},
                                       {79, kFooter + 2, std::to_string(page) + "/3"}};
                       }),
                       kThreePagesText},
        ConversionCase{
            "MarginLineOnFewPagesStays", three_pages([](int page) {
              return page == 1 ? Placed{{kAction, kHeader, "THE LONG HARBOUR"}} : Placed{};
            }),
            "THE LONG HARBOUR\n\n\n" + kThreePagesText},
        ConversionCase{"HeaderAboveTheContinuedLine",
                       {{{kAction, kHeader, "A Legal Mind"},
                         {kAction, kFirst, "He waits."},
                         {64, kFoot, "(CONTINUED)"}},
                        {{kAction, kHeader, "A Legal Mind"},
                         {72, kHeader, "2."},
                         {kSceneNumber, kFirst, "12"},
                         {kAction, kFirst, "CONTINUED:"},
                         {kRightSceneNumber, kFirst, "12"},
                         {kAction, kFirst + 2, "She comes."}}},
                       "He waits.\nShe comes.\n"}),
    case_name<ConversionCase>);

// The page after one that ends in "(CONTINUED)", whose head is `head`.
std::vector<TextPage> continued_onto(Placed head) {
  head.push_back({kAction, kFirst + 2, "She comes."});
  return {{{kAction, kFirst, "He waits."}, {64, kFoot, "(CONTINUED)"}}, head};
}

// CONTINUED lines that share their line with the page number, or stand below margin text.
INSTANTIATE_TEST_SUITE_P(
    ContinuedLines, PdfConversionTest,
    testing::Values(
        // afterwriting sets the scene number, CONTINUED: and the page number on one line.
        ConversionCase{"BesideThePageNumber",
                       continued_onto({{kSceneNumber, kHeader, "2"},
                                       {kAction, kHeader, "CONTINUED:"},
                                       {72, kHeader, "2."}}),
                       "He waits.\nShe comes.\n"},
        ConversionCase{"WithSceneNumbersAndCountBesideThePageNumber",
                       continued_onto({{kSceneNumber, kFirst, "12"},
                                       {kAction, kFirst, "CONTINUED: (2)"},
                                       {kRightSceneNumber, kFirst, "12"},
                                       {77, kFirst, "13A."}}),
                       "He waits.\nShe comes.\n"},
        // Final Draft 11 prints scene numbers with a dot.
        ConversionCase{"WithDottedSceneNumbers",
                       continued_onto({{kSceneNumber, kFirst, "12."},
                                       {kAction, kFirst, "CONTINUED:"},
                                       {kRightSceneNumber, kFirst, "12."}}),
                       "He waits.\nShe comes.\n"},
        ConversionCase{"WithDottedSceneNumbersBesideThePageNumber",
                       continued_onto({{kSceneNumber, kFirst, "12."},
                                       {kAction, kFirst, "CONTINUED:"},
                                       {kRightSceneNumber, kFirst, "12."},
                                       {78, kFirst, "13."}}),
                       "He waits.\nShe comes.\n"},
        ConversionCase{"BelowMarginText",
                       continued_onto({{kAction, kHeader, "THE LONG HARBOUR"},
                                       {kAction, kFirst, "CONTINUED:"}}),
                       "He waits.\nTHE LONG HARBOUR\n\n\n\n\nShe comes.\n"},
        ConversionCase{
            "AtTheFootBesideThePageNumber",
            {{{kAction, kFirst, "He waits."}, {60, kFooter, "(CONTINUED)"}, {74, kFooter, "1."}},
             {{kAction, kFirst, "CONTINUED:"}, {kAction, kFirst + 2, "She comes."}}},
            "He waits.\nShe comes.\n"},
        ConversionCase{"WithOtherWordsStays",
                       continued_onto({{kAction, kFirst, "CONTINUED: THE CHASE"}}),
                       "He waits.\nCONTINUED: THE CHASE\n\nShe comes.\n"}),
    case_name<ConversionCase>);

// A word that a program set in two pieces, the second drawn first: poppler gives two words whose
// boxes overlap or touch, and they read as one, as `pdftotext -layout` reads them.
INSTANTIATE_TEST_SUITE_P(
    Pieces, PdfConversionTest,
    testing::Values(
        ConversionCase{
            "Overlapping",
            {{{kCue + 0.96, kFirst, "ATHAN"}, {kCue, kFirst, "N"}, {kAction, kFirst + 1, "Go."}}},
            spaces(20) + "NATHAN\nGo.\n"},
        ConversionCase{
            "Touching",
            {{{kCue + 1, kFirst, "ATHAN"}, {kCue, kFirst, "N"}, {kAction, kFirst + 1, "Go."}}},
            spaces(20) + "NATHAN\nGo.\n"},
        ConversionCase{
            "ApartStayApart",
            {{{kCue + 1.3, kFirst, "ATHAN"}, {kCue, kFirst, "N"}, {kAction, kFirst + 1, "Go."}}},
            spaces(20) + "N ATHAN\nGo.\n"}),
    case_name<ConversionCase>);

// ---- What the furniture tells of each page

// A page's facts apart from its text area, as printed.
struct PrintedFacts {
  std::string label, revision_label, revision_colour;

  friend bool operator==(const PrintedFacts&, const PrintedFacts&) = default;
  friend std::ostream& operator<<(std::ostream& out, const PrintedFacts& facts) {
    return out << '"' << facts.label << "\" \"" << facts.revision_label << "\" \""
               << facts.revision_colour << '"';
  }
};

std::vector<PrintedFacts> printed_facts(const ScriptText& script) {
  std::vector<PrintedFacts> facts;
  for (const PageFacts& page : script.page_facts) {
    facts.push_back({page.label, page.revision_label, page.revision_colour});
  }
  return facts;
}

struct PageFactsCase : NamedCase {
  std::vector<TextPage> pages;
  std::vector<PrintedFacts> facts;
};

class PdfPageFactsTest : public testing::TestWithParam<PageFactsCase> {};

TEST_P(PdfPageFactsTest, TellsEachPagesLabelAndRevision) {
  const ScriptText script = read_pdf_script(samples::text_pdf(GetParam().pages), "Pilot.pdf");
  EXPECT_EQ(printed_facts(script), GetParam().facts);
}

const Placed kTitle = {{30, 20, "THE LONG HARBOUR"}, {35, 24, "Written by"}};

INSTANTIATE_TEST_SUITE_P(
    Programs, PdfPageFactsTest,
    testing::Values(
        // Final Draft: no number on the title page or the script's first page, the revision label
        // at the left of the header, the page number at its right; A-pages and later rounds.
        PageFactsCase{
            "FinalDraft",
            {page_with(kTitle), page_with({}),
             page_with({{kAction, kHeader, "Blue Rev. (11/02/26)"}, {72, kHeader, "2."}}),
             page_with({{kAction, kHeader, "Pink Rev. (11/09/26)"}, {71, kHeader, "2A."}}),
             page_with({{kAction, kHeader, "2nd Blue Rev. 12/01/26"}, {72, kHeader, "3."}}),
             page_with({{72, kHeader, "4."}})},
            {{},
             {},
             {"2", "Blue Rev. (11/02/26)", "Blue"},
             {"2A", "Pink Rev. (11/09/26)", "Pink"},
             {"3", "2nd Blue Rev. 12/01/26", "Double Blue"},
             {"4", "", ""}}},
        // Movie Magic Screenwriter: the revision at the right of the header, the page of pages at
        // the foot.
        PageFactsCase{
            "MovieMagic",
            {page_with({{50, kHeader, "PINK REVISIONS 12/03/26"}, {36, kFooter, "Page 1 of 2"}}),
             page_with({{50, kHeader, "GOLDENROD REVISIONS"}, {36, kFooter, "Page 2 of 2"}})},
            {{"1", "PINK REVISIONS 12/03/26", "Pink"}, {"2", "GOLDENROD REVISIONS", "Goldenrod"}}},
        // A running header, the revision label and the page number on one line, and afterwriting's
        // CONTINUED line, each with the page's number; a draft's label names no colour.
        PageFactsCase{"PageNumberBesideOtherFurniture",
                      {page_with({{kAction, kHeader, "A Legal Mind"}, {72, kHeader, "77."}}),
                       page_with({{kAction, kHeader, "A Legal Mind"},
                                  {72, kHeader, "78."},
                                  {kAction, kHeader + 1, "Shooting Draft 11/02/26"}}),
                       {{kAction, kHeader, "A Legal Mind"},
                        {kAction, kHeader + 1, "Blue Rev. (11/02/26)      79."},
                        {kAction, kFirst, "He waits."}},
                       {{kAction, kHeader, "A Legal Mind"},
                        {kSceneNumber, kHeader + 1, "5"},
                        {kAction, kHeader + 1, "CONTINUED:"},
                        {72, kHeader + 1, "80."},
                        {kAction, kFirst, "He waits."}}},
                      {{"77", "", ""},
                       {"78", "Shooting Draft 11/02/26", ""},
                       {"79", "Blue Rev. (11/02/26)", "Blue"},
                       {"80", "", ""}}},
        // A colour in the title of a header is no colour of revised pages.
        PageFactsCase{
            "ColourOfTheRevisionNotOfTheTitle",
            {page_with({{kAction, kHeader, "BLUE VALENTINE - Final"}, {72, kHeader, "2."}}),
             page_with({{kAction, kHeader, "WHITE NOISE - Pink Rev. 11/02/26"},
                        {72, kHeader, "3."}}),
             page_with({{kAction, kHeader, "Revised Pages - Green"}, {72, kHeader, "4."}})},
            {{"2", "BLUE VALENTINE - Final", ""},
             {"3", "WHITE NOISE - Pink Rev. 11/02/26", "Pink"},
             {"4", "Revised Pages - Green", "Green"}}}),
    case_name<PageFactsCase>);

// The text area is where the script's lines stand on nearly every page, the lines that the
// positions of the lines reach over (CONTINUED: and (CONTINUED)) included: a short page, the title
// page and a page of furniture alone have the area of the full pages, and a page whose lines
// reach further has its own.
TEST(PdfPageFactsTest, TextAreaIsWhereTheLinesOfNearlyEveryPageStand) {
  std::vector<TextPage> pages = {kTitle};
  for (int page = 2; page <= 10; ++page) {
    pages.push_back({{kAction, kFirst, "CONTINUED:"},
                     {kAction, kFirst + 2, "He waits."},
                     {kAction, kLast, "She comes."},
                     {64, kFoot, "(CONTINUED)"},
                     {72, kHeader, page_number(page)}});
  }
  pages.push_back({{kAction, kFirst, "He waits."}, {kAction, 30, "She comes."}});
  pages.push_back({{kAction, kFirst - 2, "NOTES"},
                   {kAction, kFirst, "He waits."},
                   {kAction, kFooter, "THE END"}});
  pages.push_back({{72, kHeader, "13."}});
  const ScriptText script = read_pdf_script(samples::text_pdf(pages), "Pilot.pdf");
  ASSERT_EQ(script.page_facts.size(), pages.size());

  // The second page's first line reaches over CONTINUED: and its last over (CONTINUED).
  const std::vector<LinePosition>& lines = script.line_positions;
  const auto on_page = [&](std::size_t page) {
    std::vector<LinePosition> positions;
    std::copy_if(
        lines.begin(), lines.end(), std::back_inserter(positions),
        [&](const LinePosition& line) { return line.page == page && line.top < line.bottom; });
    return positions;
  };
  const PageStretch full = {on_page(1).front().top, on_page(1).back().bottom};
  EXPECT_LT(full.top, kFirst * kPointsPerLine);
  EXPECT_GT(full.bottom, kFoot * kPointsPerLine);
  for (const std::size_t page : {0, 1, 5, 10, 12}) {
    EXPECT_EQ(script.page_facts[page].text_area, full) << page;
  }
  const PageStretch own = script.page_facts[11].text_area;
  EXPECT_EQ(own, (PageStretch{on_page(11).front().top, on_page(11).back().bottom}));
  EXPECT_LT(own.top, full.top);
  EXPECT_GT(own.bottom, full.bottom);
}

// A script whose pages are all short measures them against a standard page: from an inch below
// the top to an inch above the foot of a US letter page.
TEST(PdfPageFactsTest, ShortPagesHaveTheTextAreaOfAStandardPage) {
  const ScriptText script = read_pdf_script(
      samples::text_pdf({{{kAction, kFirst, "He waits."}, {kAction, 20, "She comes."}},
                         {{kAction, kFirst, "He waits."}, {kAction, 25, "She comes."}}}),
      "Pilot.pdf");
  ASSERT_EQ(script.page_facts.size(), 2U);
  for (const PageFacts& page : script.page_facts) {
    EXPECT_EQ(page.text_area, (PageStretch{script.line_positions.front().top, 792 - 72}));
  }
}

// ---- Revision marks

struct RevisionMarkCase : NamedCase {
  std::vector<TextPage> pages;
  std::vector<RevisionMark> marks;
};

class PdfRevisionMarkTest : public testing::TestWithParam<RevisionMarkCase> {};

TEST_P(PdfRevisionMarkTest, MarksTheLinesBesideRevisionAsterisks) {
  EXPECT_EQ(read_pdf_script(samples::text_pdf(GetParam().pages), "Pilot.pdf").revision_marks,
            GetParam().marks);
}

INSTANTIATE_TEST_SUITE_P(
    Marks, PdfRevisionMarkTest,
    testing::Values(RevisionMarkCase{"BesideLines",
                                     {{{kSceneNumber, kFirst, "5"},
                                       {kAction, kFirst, "EXT. CHAPEL - DUSK"},
                                       {kRightSceneNumber, kFirst, "5"},
                                       {kAsterisk, kFirst, "*"},
                                       {kAction, kFirst + 2, "A chapel."},
                                       {kAction, kFirst + 3, "No village."},
                                       {kAsterisk, kFirst + 3, "*"}}},
                                     {{0, 1}, {3, 1}}},
                    // Final Draft prints more asterisks for later rounds of revisions.
                    RevisionMarkCase{"LaterRounds",
                                     {{{kAction, kFirst, "He waits."},
                                       {kAsterisk, kFirst, "**"},
                                       {kAction, kFirst + 1, "She comes."},
                                       {kAsterisk, kFirst + 1, "* *"}}},
                                     {{0, 2}, {1, 2}}},
                    // Beside no line: the blank line where it stands, or the line nearest to it.
                    RevisionMarkCase{"WhereLinesWereTakenOut",
                                     {{{kAction, kFirst, "He waits."},
                                       {kAsterisk, kFirst + 1, "*"},
                                       {kAction, kFirst + 2, "She comes."},
                                       {kAsterisk, kFirst + 3.6, "*"}},
                                      {{kAsterisk, kFirst - 1, "*"}, {kAction, kFirst, "Now."}}},
                                     {{1, 1}, {2, 1}, {3, 1}}},
                    RevisionMarkCase{"AsteriskInTheTextIsNoMark",
                                     {{{kCue, kFirst, "MARA"},
                                       {kDialogue, kFirst + 1, "It boils. *"},
                                       {kDialogue, kFirst + 2, "* * *"}}},
                                     {}},
                    // Marks beside the page number, the revision label, CONTINUED lines, (MORE) and
                    // the repeated cue go with them, not to the lines beside them.
                    RevisionMarkCase{"BesideFurnitureIsNoMark",
                                     {{{kAction, kHeader, "Blue Rev. (11/02/26)"},
                                       {kAsterisk, kHeader, "*"},
                                       {kCue, kLast - 2, "MARA"},
                                       {kDialogue, kLast - 1, "It boils."},
                                       {kCue, kLast, "(MORE)"},
                                       {kAsterisk, kLast, "*"},
                                       {64, kFoot, "(CONTINUED)"},
                                       {kAsterisk, kFoot, "*"}},
                                      {{72, kHeader, "2."},
                                       {kAsterisk, kHeader, "*"},
                                       {kAction, kFirst, "CONTINUED:"},
                                       {kAsterisk, kFirst, "*"},
                                       {kCue, kFirst + 2, "MARA (CONT'D)"},
                                       {kAsterisk, kFirst + 2, "*"},
                                       {kDialogue, kFirst + 3, "Now."}}},
                                     {}}),
    case_name<RevisionMarkCase>);

// The sample feature as a program prints it: a revision label on every page, page numbers from
// the script's second page on, and asterisks beside some lines, which leave the text as it was.
TEST(PdfRevisionMarkTest, MarksAndLabelsOfAPrintedFeatureLeaveItsTextAsItWas) {
  const samples::Screenplay feature = samples::sample_feature(40);
  samples::PageFurniture without_marks;
  without_marks.revision_asterisks = false;
  const ScriptText marked = read_pdf_script(samples::screenplay_as_pdf(feature), "Pilot.pdf");
  const ScriptText unmarked =
      read_pdf_script(samples::screenplay_as_pdf(feature, without_marks), "Pilot.pdf");
  EXPECT_EQ(marked.text, unmarked.text);
  EXPECT_TRUE(unmarked.revision_marks.empty());

  const std::vector<std::string_view> lines(Lines(marked.text).begin(), Lines(marked.text).end());
  ASSERT_GT(marked.revision_marks.size(), 10U);
  std::size_t after = 0;
  for (const RevisionMark& mark : marked.revision_marks) {
    EXPECT_GE(mark.line, after);
    ASSERT_LT(mark.line, lines.size());
    EXPECT_NE(lines[mark.line].find_first_not_of(' '), std::string_view::npos) << mark;
    EXPECT_EQ(mark.asterisks, 1U) << mark;
    after = mark.line + 1;
  }
  ASSERT_GT(marked.page_facts.size(), 20U);
  for (std::size_t page = 0; page < marked.page_facts.size(); ++page) {
    const PageFacts& facts = marked.page_facts[page];
    EXPECT_EQ(facts.label, page < 2 ? "" : std::to_string(page)) << page;
    EXPECT_EQ(facts.revision_label, "Blue Rev. (03/04/24)") << page;
    EXPECT_EQ(facts.revision_colour, "Blue") << page;
  }
}

// ---- Where the lines stand

// A page of action with a gap, then one that begins with a CONTINUED: line and a cue, which
// starts a new paragraph one blank line below the page before.
TEST(PdfLinePositionsTest, EachLineOfTheTextHasItsPageAndExtent) {
  const ScriptText script = read_pdf_script(
      samples::text_pdf(
          {{{kAction, kFirst, "One."}, {kAction, kFirst + 3, "Two."}, {64, kFoot, "(CONTINUED)"}},
           {{kAction, kFirst, "CONTINUED:"}, {kCue, kFirst + 2, "MARA"}}}),
      "Pilot.pdf");
  ASSERT_EQ(script.text, "One.\n\n\nTwo.\n\n" + spaces(20) + "MARA\n");
  const std::vector<LinePosition>& lines = script.line_positions;
  ASSERT_EQ(lines.size(), 6U);
  const LinePosition &one = lines[0], &two = lines[3], &mara = lines[5];

  EXPECT_EQ(one.page, 0U);
  EXPECT_LT(one.top, kFirst * kPointsPerLine);
  EXPECT_GT(one.bottom, kFirst * kPointsPerLine);
  EXPECT_LT(one.bottom - one.top, 1.5 * kPointsPerLine);  // its own line only
  // Blank lines have no height and stand at the foot of the line above, also across a page.
  for (const std::size_t blank : {1, 2}) {
    EXPECT_EQ(lines[blank], (LinePosition{0, one.bottom, one.bottom})) << blank;
  }
  EXPECT_EQ(lines[4], (LinePosition{0, two.bottom, two.bottom}));
  // The page's first and last lines reach over the furniture beside them.
  EXPECT_EQ(two.page, 0U);
  EXPECT_GT(two.top, one.bottom);
  EXPECT_GT(two.bottom, kFoot * kPointsPerLine);
  EXPECT_EQ(mara.page, 1U);
  EXPECT_LT(mara.top, kFirst * kPointsPerLine);
  EXPECT_GT(mara.bottom, (kFirst + 2) * kPointsPerLine);
}

// Marks drawn over the page find a column of the text and the free paper above the page's words:
// the grid gives back where each word was set, and the ink its furniture too.
TEST(PdfLinePositionsTest, TheGridAndTheInkGiveBackWhereTheWordsStand) {
  const ScriptText script = read_pdf_script(
      samples::text_pdf({{{kAction, kFirst, "One."}, {kCue, kFirst + 2, "MARA"}},
                         {{64, kHeader, "2."}, {kDialogue, kFirst, "Say.  Again."}}}),
      "Pilot.pdf");
  ASSERT_EQ(script.text, "One.\n\n" + spaces(20) + "MARA\n\n" + spaces(10) + "Say.  Again.\n");
  constexpr double kPointsPerColumn = 7.2;
  const auto x_of = [&](std::size_t column) {
    return script.grid.left + static_cast<double>(column) * script.grid.column;
  };
  EXPECT_NEAR(x_of(0), kAction * kPointsPerColumn, 0.5);
  EXPECT_NEAR(x_of(20), kCue * kPointsPerColumn, 0.5);
  EXPECT_NEAR(x_of(10 + 6), (kDialogue + 6) * kPointsPerColumn, 0.5);
  ASSERT_EQ(script.page_ink.size(), 2U);
  EXPECT_NEAR(script.page_ink[0].top, kFirst * kPointsPerLine, kPointsPerLine);
  EXPECT_LT(script.page_ink[0].top, kFirst * kPointsPerLine);
  EXPECT_LT(script.page_ink[1].top, (kHeader + 0.5) * kPointsPerLine);  // the page number's
  EXPECT_GT(script.page_ink[1].bottom, (kFirst + 0.5) * kPointsPerLine);
}

// Someone holding the printed script finds what a warning cites by page and by line of text on
// it; the page number and CONTINUED: at the head of the page are not lines of the script.
TEST(PdfLinePositionsTest, WarningsCiteThePageAndTheLineOnIt) {
  const ScriptText script =
      read_pdf_script(samples::text_pdf({{{kSceneNumber, kFirst, "1    INT. KITCHEN - DAY"},
                                          {kAction, kFirst + 2, "Steam."},
                                          {64, kFoot, "(CONTINUED)"}},
                                         {{70, kHeader, "2."},
                                          {kAction, kFirst, "CONTINUED:"},
                                          {kAction, kFirst + 2, "Steam rises."},
                                          {kSceneNumber, kFirst + 4, "INT. HALL - NIGHT"},
                                          {kAction, kFirst + 6, "Dark."}}}),
                      "Pilot.pdf");
  EXPECT_EQ(test::AnalysedScript(script).warnings(),
            std::vector<std::string>{"1 heading without a scene number stays part of the scene "
                                     "before it (page 2, line 2)"});
}

// A scene number printed so close to its heading that the two come out as one word ("12EST.",
// "9.INT." as Final Draft 11 prints numbers with a dot) gets its space back whatever the type word,
// so that the scene and its text are listed and cut: without it the line is no heading, and its
// scene's text goes to the scene before.
TEST(PdfScriptTest, SceneNumberPrintedAgainstItsTypeWordStartsItsScene) {
  const test::TemporaryFolder folder("tavrin-pdf");
  std::vector<std::string_view> words(kTypeWords.begin(), kTypeWords.end());
  words.push_back(kOmittedWord);
  for (const auto& [number, row] : std::vector<std::pair<std::string, std::string>>{
           {"12", "12"}, {"12.", "12"}, {"I-12", "I-12"}}) {
    for (const std::string_view word : words) {
      SCOPED_TRACE(number + " " + std::string(word));
      const std::string heading = std::string(word) + ". HARBOUR - DAY";
      write_file(
          folder.path() / "Pilot.pdf",
          samples::text_pdf({{{kSceneNumber, kFirst, "11 INT. KITCHEN - DAY"},
                              {kAction, kFirst + 2, "Tea."},
                              {kAction - static_cast<double>(number.size()), kFirst + 4, number},
                              {kAction, kFirst + 4, heading},
                              {kAction, kFirst + 6, "Gulls."}}}));
      const ScriptSession session(folder.path() / "Pilot.pdf");
      ASSERT_EQ(session.rows().size(), 2u);
      EXPECT_EQ(session.rows()[1].scene_number, row);
      const std::array<std::string, 1> chosen{row};
      const std::vector<ScenePart> parts = session.parts_of(chosen);
      ASSERT_EQ(parts.size(), 1u);
      EXPECT_EQ(parts[0].text.find(number + " " + heading), parts[0].text.find_first_not_of(' '));
      EXPECT_NE(parts[0].text.find("Gulls."), std::string_view::npos) << parts[0].text;
    }
  }
}

// ---- Failures

const fs::path kFixtures = TAVRIN_ENGINE_FIXTURES_DIR;
// Small PDFs that cost a reader unbounded time or memory, made by make_pdfs.py there.
const fs::path kHostile = kFixtures / "hostile";

struct FailureCase : NamedCase {
  std::string (*bytes)();  // made when the test runs, not whenever the test program starts
  std::string reason;
};

std::string truncated(std::string bytes) {
  bytes.resize(bytes.size() / 2);
  return bytes;
}

class PdfFailureTest : public testing::TestWithParam<FailureCase> {
 protected:
  test::TemporaryFolder folder_;
  fs::path script_ = folder_.path() / "Pilot.pdf";
};

TEST_P(PdfFailureTest, NamesTheFileAndTheReason) {
  write_file(script_, GetParam().bytes());
  EXPECT_EQ(test::failure_of([&] { read_script(script_); }),
            quoted(script_) + " " + GetParam().reason);
}

TEST_P(PdfFailureTest, ExportWritesNothing) {
  write_file(script_, GetParam().bytes());
  EXPECT_THROW(ScriptSession(script_).export_scenes({}), EngineError);
  EXPECT_EQ(test::names_in(folder_.path()), std::vector<std::string>{"Pilot.pdf"});
}

TEST_P(PdfFailureTest, PrintsNothing) {
  write_file(script_, GetParam().bytes());
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  EXPECT_THROW(read_script(script_), EngineError);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

const std::vector<TextPage> kOneScene = {{{kSceneNumber, kFirst, "1"},
                                          {kAction, kFirst, "INT. KITCHEN - DAY"},
                                          {kRightSceneNumber, kFirst, "1"},
                                          {kAction, kFirst + 2, "The kettle boils."}}};

INSTANTIATE_TEST_SUITE_P(
    Failures, PdfFailureTest,
    testing::Values(
        FailureCase{"Scanned", [] { return samples::scanned_pdf(2); },
                    "has no text to read: it may be a scanned script"},
        // password.pdf: a page of kOneScene written by text_pdf, then
        // qpdf --encrypt secret owner 256 -- one_scene.pdf password.pdf
        FailureCase{"Password", [] { return test::read_file(kFixtures / "password.pdf"); },
                    "is protected by a password: export it again without a password from the "
                    "program that made it, then open that copy"},
        FailureCase{"Truncated", [] { return truncated(samples::text_pdf(kOneScene)); },
                    "is damaged or not a PDF"},
        FailureCase{
            "GarbageAfterMarker",
            [] { return std::string("%PDF-1.7\n\x01\x02 not a document \xff\xfe\n%%EOF\n"); },
            "is damaged or not a PDF"},
        FailureCase{"MarkerOnly", [] { return std::string("%PDF-"); }, "is damaged or not a PDF"},
        FailureCase{"NoPages", [] { return test::read_file(kHostile / "no_pages.pdf"); },
                    "has no pages"},
        FailureCase{"OnlySidewaysText", [] { return test::read_file(kHostile / "sideways.pdf"); },
                    "has no upright text on its pages: its text is turned or off the page"}),
    case_name<FailureCase>);

// A script that may be opened without a password but forbids copying and printing, as scripts
// are often sent out. copy_protected.pdf: the page of password.pdf, then
// qpdf --encrypt "" owner 256 --extract=n --print=none --modify=none -- one_scene.pdf
//   copy_protected.pdf
TEST(PdfScriptTest, ReadsAScriptThatForbidsCopying) {
  EXPECT_EQ(read_script(kFixtures / "copy_protected.pdf").script.text,
            "1    INT. KITCHEN - DAY" + spaces(40) + "1\n\n     The kettle boils.\n");
}

// The reader hands the copier of pages each page as it showed it: the object that holds it, the
// crop box clipped to the media box, the rotation and the words that it found. (The sides of
// turned pages check the rotation.)
TEST(PdfScriptTest, GivesEachPageAsShown) {
  const struct {
    const char* name;
    std::string pdf;
    std::vector<PdfPage> pages;
  } cases[] = {
      {"CropBoxClipped",
       test::read_file(kHostile / "crop_beyond_media.pdf"),
       {{3, 0, 0, 0, 612, 792, 0, 16}}},
      // The first page has pages below it, which the reader does not take.
      {"PageWithKids",
       test::read_file(kHostile / "page_with_kids.pdf"),
       {{3, 0, 0, 0, 612, 792, 0, 8}, {4, 0, 0, 0, 612, 792, 0, 8}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(read_pdf_script(c.pdf, "Pilot.pdf").pdf_pages, c.pages) << c.name;
  }
}

// ---- Hostile files: each read ends within its budget, in a text of bounded size or a failure

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMemoryIsBounded = false;  // the sanitizers' shadow takes terabytes of addresses
#elif defined(__has_feature)
constexpr bool kMemoryIsBounded = !__has_feature(address_sanitizer);
#else
constexpr bool kMemoryIsBounded = true;
#endif

struct HostileCase : NamedCase {
  const char* file;
  PdfBudget budget;
  std::string reason;  // of the failure; empty when the file is read
  std::size_t most_bytes_of_text = 0;
};

class PdfHostileTest : public testing::TestWithParam<HostileCase> {};

TEST_P(PdfHostileTest, EndsWithinItsBudget) {
  const HostileCase& c = GetParam();
  if (c.budget.memory < PdfBudget{}.memory && !kMemoryIsBounded) {
    GTEST_SKIP() << "no memory bound under the address sanitizer";
  }
  const std::string bytes = test::read_file(kHostile / c.file);
  if (c.reason.empty()) {
    const std::string text = read_pdf_script(bytes, c.file, c.budget).text;
    EXPECT_LE(text.size(), c.most_bytes_of_text);
  } else {
    EXPECT_EQ(test::failure_of([&] { read_pdf_script(bytes, c.file, c.budget); }),
              quoted(c.file) + " " + c.reason);
  }
}

using namespace std::chrono_literals;

INSTANTIATE_TEST_SUITE_P(
    Hostile, PdfHostileTest,
    testing::Values(
        // Four words at a millionth of a point: the grid's column would be as narrow.
        HostileCase{"TinyFont", "tiny_font.pdf", {}, "", 400},
        // A page of 1e8 points with a word in each corner.
        HostileCase{"HugePage", "huge_page.pdf", {}, "", 400},
        // A hundred pages and a cross-reference table of five million entries: poppler-cpp copied
        // the table for each page.
        HostileCase{"LongCrossReferenceTable", "long_xref.pdf", {10s}, "", 1900},
        // Forms nested six deep, each drawing the one below ten times.
        HostileCase{"NestedFormsTakeTooLong",
                    "nested_forms.pdf",
                    {2s},
                    "took too long to read; it may be damaged"},
        HostileCase{"NestedFormsTakeTooMuchMemory",
                    "nested_forms.pdf",
                    {20s, std::size_t{100} << 20},
                    "needs more than 100 MiB of memory to read; it may be damaged"}),
    case_name<HostileCase>);

// A reading that would take the whole budget ends as soon as its caller asks, and says so.
TEST(PdfScriptTest, AReadingStopsWhenAsked) {
  const std::string bytes = test::read_file(kHostile / "nested_forms.pdf");
  int asked = 0;
  try {
    read_pdf_script(bytes, "nested_forms.pdf", {}, [&asked] { return ++asked > 3; });
    ADD_FAILURE() << "the reading went on";
  } catch (const Stopped& stopped) {
    EXPECT_STREQ(stopped.what(), "\"nested_forms.pdf\" was not read: the reading was stopped");
  }
}

// ---- The reader ends with the program that started it

// The reader started by another process than its PARENT, which has ended then, ends at once
// without reading; started by its PARENT, it reads.
TEST(PdfReaderProgramTest, EndsAtOnceWhenItsParentHasEndedAlready) {
  const std::string pdf = test::read_file(kFixtures / "copy_protected.pdf");
  for (const pid_t parent : {::getpid(), test::ended_process_id()}) {
    SCOPED_TRACE(parent);
    const ProcessOutcome outcome = run_bounded(
        pdf_reader_program(),
        {"20", std::to_string(PdfBudget{}.memory), "x.pdf", std::to_string(parent)}, pdf, {});
    EXPECT_EQ(outcome.end, ProcessOutcome::End::exited);
    EXPECT_EQ(outcome.status, parent == ::getpid() ? 0 : 1);
    EXPECT_EQ(outcome.output.empty(), parent != ::getpid());
  }
}

// A program killed while the reader reads leaves no reader behind: here its input never ends,
// and an hour is its budget.
TEST(PdfReaderProgramTest, EndsWhenItsParentIsKilled) {
  int input[2], output[2];
  ASSERT_EQ(::pipe(input), 0);
  ASSERT_EQ(::pipe(output), 0);
  for (const int fd : {input[0], input[1], output[0], output[1]}) {
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  const std::string reader = pdf_reader_program().string();
  const pid_t parent = ::fork();
  if (parent == 0) {
    const std::string parent_id = std::to_string(::getpid());
    std::vector<std::string> arguments = {reader, "3600", "1073741824", "x.pdf", parent_id};
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
      argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    pid_t pid = 0;
    const int spawned =
        ::posix_spawn(&pid, reader.c_str(), &actions, nullptr, argv.data(), environ);
    ::_exit(spawned == 0 ? 0 : 1);  // as if killed, the moment the reader runs
  }
  ::close(input[0]);
  ::close(output[1]);
  int status = 0;
  ::waitpid(parent, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  // The reader's end closes its output. A minute is more than enough; it only keeps a reader
  // that runs on from holding the test for ever.
  pollfd ended{output[0], POLLIN, 0};
  const bool closed = ::poll(&ended, 1, 60000) == 1 && ::read(output[0], &status, 1) == 0;
  ::close(input[1]);  // a reader that ran on reads an empty file now, and ends
  ::close(output[0]);
  EXPECT_TRUE(closed) << "the reader ran on after its parent ended";
}

// ---- The same script as text and as PDF: the words of the whole text, title page included

struct SampleCase : NamedCase {
  samples::Screenplay screenplay;
};

class PdfEquivalenceTest : public testing::TestWithParam<SampleCase> {
 protected:
  PdfEquivalenceTest() {
    fs::create_directory(folder_.path() / "text");
    fs::create_directory(folder_.path() / "pdf");
    write_file(text_script_, samples::screenplay_as_text(GetParam().screenplay));
    write_file(pdf_script_, samples::screenplay_as_pdf(GetParam().screenplay));
  }

  test::TemporaryFolder folder_;
  fs::path text_script_ = folder_.path() / "text" / "Pilot.txt";
  fs::path pdf_script_ = folder_.path() / "pdf" / "Pilot.pdf";
};

TEST_P(PdfEquivalenceTest, TextHasTheSameWordsWithoutFurniture) {
  EXPECT_EQ(test::words_of(read_script(pdf_script_).script.text),
            test::words_of(read_script(text_script_).script.text));
}

INSTANTIATE_TEST_SUITE_P(Samples, PdfEquivalenceTest,
                         testing::Values(SampleCase{"Numbered", samples::sample_feature(40)},
                                         SampleCase{"Unnumbered", samples::sample_unnumbered(40)}),
                         case_name<SampleCase>);

}  // namespace
}  // namespace tavrin
