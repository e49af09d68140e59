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
namespace {

namespace fs = std::filesystem;

using samples::TextPage;
using test::write_file;

// Columns of a printed script, from the page's left edge.
constexpr double kSceneNumber = 10, kAction = 15, kDialogue = 25, kParenthetical = 30, kCue = 35,
                 kRightSceneNumber = 73, kAsterisk = 80;
// Lines from the page's top: the margins' furniture, the script's first and last lines.
constexpr double kHeader = 3, kFirst = 6, kLast = 59, kFoot = 60, kFooter = 62;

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

// ---- Where the lines stand

// Points down from the top of the page of a line's middle, as text_pdf sets it.
constexpr double kPointsPerLine = 12;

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

// A scene number printed so close to its heading that the two come out as one word ("12EST.")
// gets its space back whatever the type word, so that the scene and its text are listed and cut:
// without it the line is no heading, and its scene's text goes to the scene before.
TEST(PdfScriptTest, SceneNumberPrintedAgainstItsTypeWordStartsItsScene) {
  const test::TemporaryFolder folder("tavrin-pdf");
  std::vector<std::string_view> words(kTypeWords.begin(), kTypeWords.end());
  words.push_back(kOmittedWord);
  for (const std::string_view word : words) {
    SCOPED_TRACE(word);
    const std::string heading = std::string(word) + ". HARBOUR - DAY";
    write_file(folder.path() / "Pilot.pdf",
               samples::text_pdf({{{kSceneNumber, kFirst, "11 INT. KITCHEN - DAY"},
                                   {kAction, kFirst + 2, "Tea."},
                                   {kAction - 2, kFirst + 4, "12"},
                                   {kAction, kFirst + 4, heading},
                                   {kAction, kFirst + 6, "Gulls."}}}));
    const ScriptSession session(folder.path() / "Pilot.pdf");
    ASSERT_EQ(session.rows().size(), 2u);
    EXPECT_EQ(session.rows()[1].scene_number, "12");
    const std::array<std::string, 1> twelve{"12"};
    const std::vector<ScenePart> parts = session.parts_of(twelve);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].text.find("12 " + heading), parts[0].text.find_first_not_of(' '));
    EXPECT_NE(parts[0].text.find("Gulls."), std::string_view::npos) << parts[0].text;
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
