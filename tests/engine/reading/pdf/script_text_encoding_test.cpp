#include "engine/reading/pdf/script_text_encoding.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "tavrin/engine_error.h"
#include "tests/support/engine_failures.h"

namespace tavrin {
namespace {

TEST(ScriptTextEncoding, GivesBackTheScriptByteForByte) {
  constexpr char kText[] = "1 INT. A 1\n\ntext 9\nfailure 3\n\0\xFF";
  const ScriptText script{std::string(kText, sizeof kText - 1), {{0, "1"}, {7, ""}, {12, "12 A"}}};
  const ScriptText decoded = decode_script_text(encode_script_text(script));
  EXPECT_EQ(decoded.text, script.text);
  EXPECT_EQ(decoded.marked_headings, script.marked_headings);
}

TEST(ScriptTextEncoding, GivesBackTheLinePositionsExactly) {
  const ScriptText script{"A\n\nB\n",
                          {},
                          {{0, 72.1, 84.30000000000001},
                           {0, 84.30000000000001, 84.30000000000001},
                           {41, 1.0 / 3, 791.9999999999999}}};
  EXPECT_EQ(decode_script_text(encode_script_text(script)).line_positions, script.line_positions);
}

TEST(ScriptTextEncoding, GivesBackThePagesAsTheReaderShowedThem) {
  ScriptText script{"A\n", {}, {{0, 72, 84}}};
  script.pdf_pages = {{3, 0, 0, 0, 612, 792, 0, 5},
                      {2147483647, 65535, -10.5, 1.0 / 3, 1e8, 900, 270, 0}};
  EXPECT_EQ(decode_script_text(encode_script_text(script)).pdf_pages, script.pdf_pages);
}

TEST(ScriptTextEncoding, GivesBackThePageFactsAndRevisionMarks) {
  ScriptText script{"A\nB\n", {}, {{0, 72, 84}, {1, 72, 84}}};
  script.page_facts = {{"", {70.5, 1.0 / 3}, "", ""},
                       {"12A", {0, 792}, "2nd Blue Rev. (11/02/26)", "Double Blue"}};
  script.revision_marks = {{0, 1}, {1, 3}};
  script.grid = {72.25, 1.0 / 3};
  script.page_ink = {{36, 756.5}, {0, 0}};
  const ScriptText decoded = decode_script_text(encode_script_text(script));
  EXPECT_EQ(decoded.page_facts, script.page_facts);
  EXPECT_EQ(decoded.revision_marks, script.revision_marks);
  EXPECT_EQ(decoded.grid, script.grid);
  EXPECT_EQ(decoded.page_ink, script.page_ink);
}

TEST(ScriptTextEncoding, SkipsFieldsItDoesNotKnow) {
  const std::string bytes = "positions 3\n1 2\ntext 2\nx\n\n";
  EXPECT_EQ(decode_script_text(bytes).text, "x\n");
}

TEST(ScriptTextEncoding, AFailureIsThrownWithItsPathAndReason) {
  for (const EngineError& failure : {EngineError("a.pdf", "is damaged"), EngineError("no file")}) {
    try {
      decode_script_text(encode_failure(failure));
      ADD_FAILURE() << "no failure";
    } catch (const EngineError& decoded) {
      EXPECT_EQ(decoded.path(), failure.path());
      EXPECT_EQ(decoded.reason(), failure.reason());
      EXPECT_STREQ(decoded.what(), failure.what());
    }
  }
}

TEST(ScriptTextEncoding, RefusesWhatIsNoEncodedScript) {
  for (const std::string bytes : {"",
                                  "text 5\nabc\n",
                                  "text 3\nabcd\n",
                                  "text x\nabc\n",
                                  "text 3 abc\n",
                                  "heading 2\n1\n",
                                  "text 1\na\nheading 1\n7\n",
                                  "text 99999999999999999999\n",
                                  "text 0\n\nline 4\n0 72\n",
                                  "text 0\n\nline 8\n0 72 8,5\n",
                                  "text 0\n\nline 8\n0 72 84 \n",
                                  "text 0\n\nline 8\n-1 72 84\n",
                                  "text 0\n\npage 19\n3 0 360 1 0 0 612 792\n",
                                  "text 0\n\npage 14\n3 0 0 1 0 0 612\n",
                                  "text 0\n\npage 20\n-3 0 0 1 0 0 612 792\n",
                                  "text 0\n\npage 28\n2147483648 0 0 1 0 0 612 792\n",
                                  "text 0\n\npage_facts 9\n72 84\n\n\n\n",
                                  "text 0\n\npage_facts 7\n72 84\n\n\n",
                                  "text 0\n\npage_facts 5\n72\n\n\n",
                                  "text 0\n\nrevision_mark 1\n3\n",
                                  "text 0\n\nrevision_mark 4\n3 -1\n"}) {
    EXPECT_THROW(decode_script_text(bytes), std::invalid_argument) << bytes;
  }
}

// Well-formed fields whose values are none of a page's facts or a revision mark.
TEST(ScriptTextEncoding, RefusesWhatIsNoPageFactsOrRevisionMark) {
  const struct {
    const char* name;
    const char* value;
  } fields[] = {{"page_facts", "72 84\n\n\n\n"}, {"page_facts", "72 84\n\n"},
                {"page_facts", "72\n\n\n"},      {"page_facts", "72 x\n12\n\n"},
                {"revision_mark", "3"},          {"revision_mark", "3 -1"},
                {"revision_mark", "3 1 2"}};
  for (const auto& field : fields) {
    std::string bytes;
    append_field(bytes, "text", "");
    append_field(bytes, field.name, field.value);
    EXPECT_THROW(decode_script_text(bytes), std::invalid_argument) << field.value;
  }
}

}  // namespace
}  // namespace tavrin
