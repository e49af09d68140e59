/*
 * Checks how a script's format is told from its bytes and file name, first with single cases and
 * then over the whole table of formats. Each case hands a name and bytes to script_format and
 * compares the answer. The table test walks script_formats(), builds a file name from each entry's
 * filter pattern, and checks detection, the reader lookup and the README against that same entry,
 * so the four must change together.
 */
#include "engine/reading/script_format.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace tavrin {
namespace {

struct FormatCase {
  // Becomes the suffix of the test's name, so it must be unique among the cases and hold only
  // letters, digits or underscores.
  const char* name;
  const char* file_name;
  // A std::string because UTF-16 cases hold NUL bytes; those pass an explicit length, or the
  // literal would be cut at its first NUL. TextInUtf16 gives 12: 2 bytes of mark and 5 characters
  // of 2 bytes.
  std::string bytes;
  ScriptFormat expected;
};

class ScriptFormatTest : public testing::TestWithParam<FormatCase> {};

TEST_P(ScriptFormatTest, ToldFromContentThenName) {
  EXPECT_EQ(script_format(GetParam().file_name, GetParam().bytes), GetParam().expected);
}

// Content outranks the name: a .pdf name with the marker mid-line stays text. In
// DoctypeWithQuotedEnd neither "]>" in the quoted value nor the one in the comment ends the
// DOCTYPE, and the comment's lone apostrophe opens no quote.
INSTANTIATE_TEST_SUITE_P(
    Formats, ScriptFormatTest,
    testing::Values(
        FormatCase{"PdfByContent", "Pilot.txt", "%PDF-1.7\n...", ScriptFormat::pdf},
        FormatCase{"PdfMarkerNotAtStart", "Pilot.pdf", "Pilot %PDF-1.7", ScriptFormat::text},
        FormatCase{"PdfAfterBlankLines", "Pilot.txt", "\r\n \n%PDF-1.7\n", ScriptFormat::pdf},
        FormatCase{"PdfAfterByteOrderMark", "Pilot.txt", "\xEF\xBB\xBF%PDF-1.7\n",
                   ScriptFormat::pdf},
        FormatCase{
            "FinalDraftInUtf16LittleEndian", "Pilot.fdx",
            std::string("\xFF\xFE<\0?\0x\0m\0l\0?\0>\0<\0F\0i\0n\0a\0l\0D\0r\0a\0f\0t\0>\0", 40),
            ScriptFormat::final_draft},
        FormatCase{"FinalDraftInUtf16BigEndian", "Pilot.fdx",
                   std::string("\xFE\xFF\0<\0F\0i\0n\0a\0l\0D\0r\0a\0f\0t\0/\0>", 28),
                   ScriptFormat::final_draft},
        FormatCase{"TextInUtf16", "Pilot.txt",
                   std::string("\xFF\xFE"
                               "1\0 \0I\0N\0T\0",
                               12),
                   ScriptFormat::text},
        FormatCase{"DoctypeWithQuotedEnd", "Pilot.fdx",
                   "<!DOCTYPE FinalDraft [<!ENTITY a \"]>\"><!-- ' ]> -->]>\n<FinalDraft>",
                   ScriptFormat::final_draft},
        FormatCase{"FinalDraftRoot", "Pilot.xml",
                   "<FinalDraft Version=\"5\"><Content/></FinalDraft>", ScriptFormat::final_draft},
        FormatCase{"FinalDraftAfterProlog", "x",
                   "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- saved -->\n"
                   "<!DOCTYPE FinalDraft [<!ENTITY a \"<b>\">]>\n<FinalDraft>",
                   ScriptFormat::final_draft},
        FormatCase{"OtherXmlRoot", "Pilot.fdx", "<?xml version=\"1.0\"?><FinalDraftX/>",
                   ScriptFormat::text},
        FormatCase{"FinalDraftNotFirstElement", "Pilot.fdx", "<Document><FinalDraft/></Document>",
                   ScriptFormat::text},
        FormatCase{"FountainByName", "Pilot.FOUNTAIN", "INT. KITCHEN - DAY",
                   ScriptFormat::fountain},
        FormatCase{"ContentBeforeName", "Pilot.fountain", "%PDF-1.4", ScriptFormat::pdf},
        FormatCase{"FountainInFolderNameOnly", "x.fountain/Pilot.txt", "text", ScriptFormat::text},
        FormatCase{"PlainText", "Pilot.txt", "1 INT. KITCHEN - DAY 1\n", ScriptFormat::text},
        FormatCase{"Empty", "Pilot.txt", "", ScriptFormat::text}),
    [](const testing::TestParamInfo<FormatCase>& info) { return info.param.name; });

// A file of each format, named as the file dialog's filter for it asks, is told to be of that
// format and read by its reader; the README lists each one.
TEST(ScriptFormatTable, EachFormatIsDetectedReadAndListed) {
  // The Fountain bytes carry no mark of their own, so that entry is told by its file name alone.
  const std::map<ScriptFormat, std::string> typical_bytes = {
      {ScriptFormat::text, "1 INT. KITCHEN - DAY 1\n"},
      {ScriptFormat::pdf, "%PDF-1.7\n"},
      {ScriptFormat::final_draft, "<?xml version=\"1.0\"?>\n<FinalDraft DocumentType=\"Script\">"},
      {ScriptFormat::fountain, "INT. KITCHEN - DAY\n"},
  };
  std::ifstream readme_file(TAVRIN_SOURCE_DIR "/README.md");
  // If the README cannot be opened this is empty, and the search below fails for every entry.
  const std::string readme = (std::ostringstream() << readme_file.rdbuf()).str();
  // Catches a format added on one side only; at() below would throw for one without sample bytes.
  ASSERT_EQ(script_formats().size(), typical_bytes.size());
  for (const ScriptFormatName& entry : script_formats()) {
    SCOPED_TRACE(entry.name);
    const std::string pattern(entry.filter_pattern);
    // Dropping the pattern's first character turns *.pdf into Pilot.pdf.
    EXPECT_EQ(script_format("Pilot" + pattern.substr(1), typical_bytes.at(entry.format)),
              entry.format);
    EXPECT_EQ(script_format_reader(entry.format).format, entry.format);
    // The match is exact, up to the line end: text after the closing parenthesis in the README
    // fails it.
    EXPECT_NE(readme.find("- " + std::string(entry.name) + " (`" + pattern + "`)\n"),
              std::string::npos);
  }
}

}  // namespace
}  // namespace tavrin
