#include "engine/analysis/script_analysis.h"
#include "engine/reading/script_reading.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tavrin/engine_error.h"
#include "tavrin/script_session.h"
#include "tests/engine/support/analysed_script.h"
#include "tests/support/engine_failures.h"
#include "tests/support/test_files.h"

namespace tavrin {

void PrintTo(const AnalysisRow& row, std::ostream* out) {
  *out << "{" << row.scene_number << " | " << row.int_ext << " | " << row.location << " | "
       << row.parts << (row.omitted ? " | omitted}" : "}");
}

namespace {

using Rows = std::vector<AnalysisRow>;

AnalysisRow row(std::string_view number, std::string_view int_ext, std::string_view location,
                std::string_view parts = "") {
  return {number, int_ext, location, parts, false};
}

AnalysisRow omitted_row(std::string_view number) {
  return {number, "", "OMITTED", "", true};
}

std::string lines(const std::vector<std::string>& text) {
  std::string joined;
  for (const std::string& line : text) {
    joined += line + "\n";
  }
  return joined;
}

TEST(Analysis, ExplicitNumberingWorkedExample) {
  const test::AnalysedScript analysed(lines({
      "TITLE",
      "",
      "1 INT. KITCHEN - DAY 1",
      "The kettle boils.",
      "2 EXT. GARDEN - NIGHT 2",
      "10pt1/2 INT. CAR - MOVING 10pt1/2",
      "2A EXT. GARDEN - LATER 2A",
      "3 OMITTED 3",
      "4 int. hallway 4",
      "INT -- HALL -- DAY",
      "10pt2/2 EXT. ROAD 10pt2/2",
      "012 INT. ATTIC 012",
  }));
  const ScriptAnalysis& analysis = analysed.analysis();
  EXPECT_TRUE(analysis.has_explicit_numbers);
  EXPECT_EQ(analysis.rows, (Rows{
                               row("1", "INT.", "KITCHEN - DAY"),
                               row("2", "EXT.", "GARDEN - NIGHT", "2, 2A"),
                               omitted_row("3"),
                               row("4", "int.", "hallway"),
                               row("10", "INT.", "CAR - MOVING", "10pt1/2, 10pt2/2"),
                               row("012", "INT.", "ATTIC"),
                           }));
}

TEST(Analysis, AutoNumberingWorkedExample) {
  const test::AnalysedScript analysed(lines({
      "INT -- KITCHEN -- DAY",
      "EXT - GARDEN - NIGHT (2)",
      "Action.",
      "INT./EXT -- CAR -- SUNSET",
      "EXT -- ROAD --",
      "INT. -- HALL",
      "12 OMITTED",
  }));
  const ScriptAnalysis& analysis = analysed.analysis();
  EXPECT_FALSE(analysis.has_explicit_numbers);
  EXPECT_EQ(analysis.rows, (Rows{row("1", "INT.", "KITCHEN"), row("2", "EXT.", "GARDEN"),
                                 row("3", "INT./EXT.", "CAR -- SUNSET"), row("4", "EXT.", "ROAD"),
                                 row("5", "INT.", "HALL")}));
}

TEST(Analysis, GroupsRowsByBaseNumber) {
  struct Case {
    std::vector<std::string> script;
    Rows rows;
  };
  const std::vector<Case> cases = {
      {{"7 OMITTED 7", "7A EXT. STREET 7A"}, {omitted_row("7")}},
      {{"7A EXT. STREET 7A", "7 OMITTED 7"}, {row("7", "EXT.", "STREET", "7A, 7")}},
      {{"12A INT. X 12A"}, {row("12", "INT.", "X", "12A")}},
      {{"A12 INT. X A12"}, {row("12", "INT.", "X", "A12")}},
      {{"12 INT. X 12", "B12 INT. Y", "A12 INT. Z", "12-A INT. W"},
       {row("12", "INT.", "X", "12, B12, A12, 12-A")}},
      {{"AA7 EXT. A", "8 EXT. B"}, {row("7", "EXT.", "A", "AA7"), row("8", "EXT.", "B")}},
      {{"12A OMITTED 12A"}, {omitted_row("12")}},
      {{"5 INT. A 5", "5 INT. B 5"}, {row("5", "INT.", "A", "5, 5")}},
      {{"12 INT. A 12", "012 INT. B 012"}, {row("12", "INT.", "A"), row("012", "INT.", "B")}},
      {{"012 INT. B 012", "12 INT. A 12"}, {row("012", "INT.", "B"), row("12", "INT.", "A")}},
      {{"12 omitted 12", "13 int. kitchen 13"}, {omitted_row("12"), row("13", "int.", "kitchen")}},
      {{"2 Omitted scenes follow"}, {omitted_row("2")}},
      {{"INT -- A", "INT -- B", "\t5 EXT. ROAD 5", "INT -- C"}, {row("5", "EXT.", "ROAD")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script.front());
    const test::AnalysedScript analysed(lines(c.script));
    const ScriptAnalysis& analysis = analysed.analysis();
    EXPECT_TRUE(analysis.has_explicit_numbers);
    EXPECT_EQ(analysis.rows, c.rows);
  }
}

TEST(Analysis, FindsNoHeadingsInProse) {
  for (const std::string text :
       {"", "Just prose.\nMore prose.\n", "Int. kitchen - day\nEXT. ROAD - night", "INT -- \n",
        "INTO THE WOODS\nOMITTED\nEXTRA: HEY!\nINT.\n"}) {
    const test::AnalysedScript analysed(text);
    const ScriptAnalysis& analysis = analysed.analysis();
    EXPECT_FALSE(analysis.has_explicit_numbers) << text;
    EXPECT_TRUE(analysis.rows.empty()) << text;
  }
}

TEST(Analysis, OmittedWithNothingAfterItLeavesAutoNumbering) {
  const test::AnalysedScript analysed(
      lines({"12 OMITTED", "INT -- KITCHEN", "\fEXT --  ", "  int - hall"}));
  const ScriptAnalysis& analysis = analysed.analysis();
  EXPECT_FALSE(analysis.has_explicit_numbers);
  EXPECT_EQ(analysis.rows,
            (Rows{row("1", "INT.", "KITCHEN"), row("2", "EXT.", ""), row("3", "int.", "hall")}));
}

// One row per heading form, numbered and unnumbered; the I/E column shows the type word as
// written.
TEST(Analysis, TypeWordsOfEveryForm) {
  const std::vector<std::pair<std::string, AnalysisRow>> cases = {
      {"12 INT/EXT CAR 12", row("12", "INT/EXT.", "CAR")},
      {"12 EXT./INT. CAR 12", row("12", "EXT./INT.", "CAR")},
      {"12 I/E CAR 12", row("12", "I/E.", "CAR")},
      {"12 EST. CITY 12", row("12", "EST.", "CITY")},
      {"12 ext/int car", row("12", "ext/int.", "car")},
      {"INT. KITCHEN - DAY", row("1", "INT.", "KITCHEN - DAY")},
      {"EST. CITY - DAWN", row("1", "EST.", "CITY - DAWN")},
      {"I/E CAR - MOVING", row("1", "I/E.", "CAR - MOVING")},
      {"EXT/INT. PORCH", row("1", "EXT/INT.", "PORCH")},
      {"EST -- CITY -- DAWN", row("1", "EST.", "CITY")},
      {"I/E. -- CAR", row("1", "I/E.", "CAR")},
  };
  for (const auto& [line, expected] : cases) {
    EXPECT_EQ(test::AnalysedScript(line + "\nAction.\n").rows(), Rows{expected}) << line;
  }
}

// The numbering mode and the rows of an analysis.
void expect_analysis(const ScriptAnalysis& analysis, bool has_explicit_numbers, const Rows& rows) {
  EXPECT_EQ(analysis.has_explicit_numbers, has_explicit_numbers);
  EXPECT_EQ(analysis.rows, rows);
}

// Conventional unnumbered headings count only when the script has neither numbered nor dash-form
// headings, and only in capitals, as screenwriting programs set them.
TEST(Analysis, ConventionalHeadingsAreTheThirdPass) {
  struct Case {
    const char* name;
    std::vector<std::string> script;
    bool has_explicit_numbers;
    Rows rows;
  };
  const std::vector<Case> cases = {
      {"conventional only",
       {"TITLE", "", "INT. KITCHEN - DAY", "Tea.", "  EXT. GARDEN - NIGHT  ", "Rain.",
        "INT./EXT. CAR - MOVING"},
       false,
       {row("1", "INT.", "KITCHEN - DAY"), row("2", "EXT.", "GARDEN - NIGHT"),
        row("3", "INT./EXT.", "CAR - MOVING")}},
      {"small letters",
       {"INT. KITCHEN - DAY", "Int. Hall - Day", "INT. McDONALD'S"},
       false,
       {row("1", "INT.", "KITCHEN - DAY")}},
      {"the dash form keeps precedence",
       {"INT. KITCHEN - DAY", "EXT -- ROAD -- DAY"},
       false,
       {row("1", "EXT.", "ROAD")}},
      {"numbered headings keep precedence",
       {"INT. KITCHEN - DAY", "3 EXT. ROAD 3"},
       true,
       {row("3", "EXT.", "ROAD")}},
      {"OMITTED is no type word here",
       {"OMITTED SCENE", "EXT. ROAD"},
       false,
       {row("1", "EXT.", "ROAD")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expect_analysis(test::AnalysedScript(lines(c.script)).analysis(), c.has_explicit_numbers,
                    c.rows);
  }
}

// Headings that the format marks count whatever their words, numbered when the file gives a
// number; where a format marks headings, a line that only reads like one is none.
TEST(Analysis, MarkedHeadingsCountWhateverTheirWords) {
  struct Case {
    const char* name;
    ScriptText script;
    bool has_explicit_numbers;
    Rows rows;
  };
  const std::vector<Case> cases = {
      {"numbered",
       {"TITLE\n7 OPENING TITLES 7\nx\n7A Int. hall - day 7A\n8 INT. ROAD 8\n9 INT. X 9\n",
        {{1, "7"}, {3, "7A"}, {5, "9"}}},
       true,
       {row("7", "", "OPENING TITLES", "7, 7A"), row("9", "INT.", "X")}},
      {"unnumbered",
       {"OPENING TITLES\nx\nInt. kitchen - day\nEXT. ROAD\nINT -- HALL -- DAY\n",
        {{0, ""}, {2, ""}}},
       false,
       {row("1", "", "OPENING TITLES"), row("2", "Int.", "kitchen - day")}},
      {"an action line that reads like a heading",
       {"EXT. GARDEN - DAY\nEXT. SHOTS OF THE CITY FLASH BY.\nINT. HALL\n", {{0, ""}, {2, ""}}},
       false,
       {row("1", "EXT.", "GARDEN - DAY"), row("2", "INT.", "HALL")}},
      {"a number that no pattern reads",
       {"I PROLOGUE I\nx\n", {{0, "I"}}},
       true,
       {row("I", "", "PROLOGUE")}},
      {"beyond the text", {"1 INT. A 1\n", {{5, "9"}}}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expect_analysis(test::AnalysedScript(c.script).analysis(), c.has_explicit_numbers, c.rows);
  }
}

// The positions of lines on the given pages, counted from 0.
std::vector<LinePosition> on_pages(const std::vector<std::size_t>& pages) {
  std::vector<LinePosition> positions;
  for (const std::size_t page : pages) {
    positions.push_back({page, 0, 0});
  }
  return positions;
}

TEST(Analysis, WarnsOfUnnumberedHeadingsAndRepeatedNumbers) {
  struct Case {
    const char* name;
    ScriptText script;
    std::vector<std::string> warnings;
  };
  const std::vector<Case> cases = {
      {"none", {"1 INT. A 1\n2 INT. B 2\n", {}}, {}},
      {"none in auto-numbering", {"INT. A\nINT. A\nINT -- B\n", {}}, {}},
      {"one unnumbered",
       {"1 INT. A 1\nINT. HALL - DAY\n", {}},
       {"1 heading without a scene number stays part of the scene before it (line 2)"}},
      {"unnumbered of every kind",
       {"1 INT. A 1\nINT. B\nINT -- C\nint. d\nEXT. E\nEXT. F\n", {}},
       {"4 headings without a scene number stay part of the scene before them "
        "(lines 2, 3, 5, ...)"}},
      {"marked without a number",
       {"1 INT. A 1\nOPENING\n2 INT. B 2\nINT. C\n", {{0, "1"}, {1, ""}, {2, "2"}}},
       {"1 heading without a scene number stays part of the scene before it (line 2)"}},
      {"before the first numbered heading",
       {"INT. A - DAY\nx\nEXT. B\n2 INT. C 2\nINT. D\n", {}},
       {"2 headings without a scene number stand before the first numbered heading and belong "
        "to no scene (lines 1, 3)",
        "1 heading without a scene number stays part of the scene before it (line 5)"}},
      {"a repeated number",
       {"5 INT. A 5\nx\n5 INT. B 5\n5A INT. C\n", {}},
       {"a scene number stands on more than one heading: 5 (lines 1, 3)"}},
      {"many repeated numbers",
       {"1 INT. A\n1 INT. A\n2 INT. A\n2 INT. A\n2 INT. A\n2 INT. A\n3 INT. A\n3 INT. A\n"
        "4 INT. A\n4 INT. A\n",
        {}},
       {"4 scene numbers stand on more than one heading: 1 (lines 1, 2), "
        "2 (lines 3, 4, 5, ...), 3 (lines 7, 8), ..."}},
      // A PDF gives each line's page: its lines are cited by page and by line among the lines
      // of text there. The blank line after "x" stands at the foot of page 1; the last line,
      // without a line end, has no position and stays on the last page.
      {"pages of a PDF",
       {"TITLE\n1 INT. A 1\nx\n\nINT. HALL - DAY\n2 INT. B 2\n\n2 INT. C 2\nEXT. D\n2 INT. E 2",
        {},
        on_pages({0, 0, 0, 0, 1, 1, 1, 1, 2})},
       {"2 headings without a scene number stay part of the scene before them "
        "(page 2, line 1; page 3, line 1)",
        "a scene number stands on more than one heading: 2 (page 2, line 2; page 2, line 3; "
        "page 3, line 2)"}},
      {"more lines of a PDF than are cited",
       {"1 INT. A 1\nINT. B\nINT. C\nINT. D\nINT. E\n", {}, on_pages({4, 4, 5, 5, 5})},
       {"4 headings without a scene number stay part of the scene before them "
        "(page 5, line 2; page 6, line 1; page 6, line 2; ...)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(test::AnalysedScript(c.script).warnings(), c.warnings);
  }
}

// A text saved on Windows may begin with a byte-order mark; it hides no heading on the first line,
// and belongs to no scene part.
TEST(Analysis, ByteOrderMarkHidesNoHeading) {
  struct Case {
    const char* name;
    std::string text;
    bool has_explicit_numbers;
    Rows rows;
  };
  const std::vector<Case> cases = {
      {"numbered",
       "\xEF\xBB\xBF"
       "1 INT. KITCHEN - DAY 1\nx\n2 EXT. GARDEN 2\n",
       true,
       {row("1", "INT.", "KITCHEN - DAY"), row("2", "EXT.", "GARDEN")}},
      {"dash form",
       "\xEF\xBB\xBF"
       "INT -- KITCHEN -- DAY\nx\nEXT -- GARDEN -- DAY\n",
       false,
       {row("1", "INT.", "KITCHEN"), row("2", "EXT.", "GARDEN")}},
      {"conventional",
       "\xEF\xBB\xBF"
       "INT. KITCHEN - DAY\nx\nEXT. GARDEN\n",
       false,
       {row("1", "INT.", "KITCHEN - DAY"), row("2", "EXT.", "GARDEN")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const test::AnalysedScript analysed(c.text);
    expect_analysis(analysed.analysis(), c.has_explicit_numbers, c.rows);
    const std::vector<ScenePart> parts = analysed.parts();
    ASSERT_FALSE(parts.empty());
    EXPECT_FALSE(parts.front().text.starts_with("\xEF\xBB\xBF"));
  }
}

class ScriptFromFile : public testing::Test {
 protected:
  std::filesystem::path write(const std::string& name, const std::string& bytes) {
    const std::filesystem::path path = folder_ / name;
    test::write_file(path, bytes);
    return path;
  }

  test::TemporaryFolder temporary_{"tavrin-analysis"};
  const std::filesystem::path folder_ = temporary_.path();
};

TEST_F(ScriptFromFile, LineEndsAreTranslatedAndTheByteOrderMarkKept) {
  EXPECT_EQ(read_script(write("crlf.txt", "a\r\nb\rc\n\r\n")).script.text, "a\nb\nc\n\n");
  EXPECT_EQ(read_script(write("bom.txt", "\xef\xbb\xbfx")).script.text, "\xef\xbb\xbfx");
  const Rows expected = {row("1", "INT.", "A"), row("2", "EXT.", "B")};
  for (const std::string end : {"\n", "\r\n", "\r"}) {
    const auto path = write("script.txt", "1 INT. A 1" + end + "text" + end + "2 EXT. B 2" + end);
    EXPECT_EQ(ScriptSession(path).rows(), expected);
  }
  const auto with_bom = write("bom.txt",
                              "\xef\xbb\xbf"
                              "1 INT. A 1\n2 EXT. B 2\n");
  EXPECT_EQ(ScriptSession(with_bom).rows(), expected);
}

TEST_F(ScriptFromFile, FailuresNameThePath) {
  const auto check = [](const std::filesystem::path& path, const std::string& detail) {
    test::expect_failure_naming(
        path, [&] { ScriptSession{path}; }, detail);
  };
  check(folder_ / "missing.txt", "No such file");
  check(folder_, "Is a directory");
  check(write("latin1.txt", "1 INT. CAF\xc9 1\n"), "offset 10");
  check(write("surrogate.txt", "ab\xed\xa0\x80"), "offset 2");
  check(write("overlong.txt", "\xc0\xaf"), "offset 0");
  check(write("truncated.txt", "abc\xe2\x82"), "offset 3");
}

// A scene number too long to name a scene file is refused when the script is analysed, not by an
// export that would stop at it after writing the files before it.
TEST(Analysis, RefusesSceneNumbersTooLongForAFileName) {
  const std::string longest(200, '1'), too_long(201, '2');
  EXPECT_EQ(test::AnalysedScript(longest + " INT. A\n").rows().size(), 1u);
  EXPECT_EQ(test::failure_of([&] { test::AnalysedScript("1 INT. A\n" + too_long + " INT. B\n"); }),
            "The scene number \"" + too_long.substr(0, 40) +
                "...\" (201 characters) is too long to name a scene file; it may take at most 200 "
                "bytes");
}

}  // namespace
}  // namespace tavrin
