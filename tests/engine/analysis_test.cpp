/*
 * Checks how the text of a script becomes rows of scenes. The Analysis tests pass text to
 * analyze_text and look at the rows it returns, mostly against ones built by row and omitted_row.
 * The ScriptFile tests first write bytes into a temporary folder and go through read_script or
 * analyze_file, which also translate line ends, reject malformed UTF-8 and name the path on
 * failure. The summary text is tested on its own, from counts.
 */
#include "engine/analysis.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine_error.h"
#include "tests/support/engine_failures.h"
#include "tests/support/test_files.h"

namespace tavrin {
namespace {

using Rows = std::vector<AnalysisRow>;

// The parts list the numbers of the headings merged into the row, in script order, and stay empty
// when a single heading made it.
AnalysisRow row(std::string number, std::string int_ext, std::string location,
                std::string parts = "") {
  return {std::move(number), std::move(int_ext), std::move(location), std::move(parts), false};
}

// The location is OMITTED in capitals however the script writes it: "12 omitted 12" gives this row
// too.
AnalysisRow omitted_row(std::string number) {
  return {std::move(number), "", "OMITTED", "", true};
}

std::string lines(const std::vector<std::string>& text) {
  std::string joined;
  for (const std::string& line : text) {
    joined += line + "\n";
  }
  return joined;
}

// Headings group by their leading digits, and a row keeps the place and text of its first heading.
// So 2A joins row 2 although 10pt1/2 comes between, and its GARDEN - LATER is dropped. The
// unnumbered INT -- HALL gives no row among explicit numbers.
TEST(Analysis, ExplicitNumberingWorkedExample) {
  const ScriptAnalysis analysis = analyze_text(lines({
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

// Without explicit numbers the headings are counted from 1. A closing DAY or NIGHT (2) is cut off,
// but SUNSET stays in the location, and INT./EXT gains its last period.
TEST(Analysis, AutoNumberingWorkedExample) {
  const ScriptAnalysis analysis = analyze_text(lines({
      "INT -- KITCHEN -- DAY",
      "EXT - GARDEN - NIGHT (2)",
      "Action.",
      "INT./EXT -- CAR -- SUNSET",
      "EXT -- ROAD --",
      "INT. -- HALL",
      "12 OMITTED",
  }));
  EXPECT_FALSE(analysis.has_explicit_numbers);
  EXPECT_EQ(analysis.rows,
            (Rows{row("1", "INT.", "KITCHEN"), row("2", "EXT.", "GARDEN"),
                  row("3", "INT./EXT.", "CAR -- SUNSET"), row("4", "EXT.", "ROAD")}));
}

TEST(Analysis, GroupsRowsByBaseNumber) {
  struct Case {
    std::vector<std::string> script;
    Rows rows;
  };
  // The first heading of a group decides whether the row is omitted: 7 before 7A gives an omitted
  // row without parts, while 7A before 7 gives a STREET row with both. Bases compare as text, so
  // 12 and 012 stay apart. In the last case one numbered heading discards the three unnumbered
  // ones.
  const std::vector<Case> cases = {
      {{"7 OMITTED 7", "7A EXT. STREET 7A"}, {omitted_row("7")}},
      {{"7A EXT. STREET 7A", "7 OMITTED 7"}, {row("7", "EXT.", "STREET", "7A, 7")}},
      {{"12A INT. X 12A"}, {row("12", "INT.", "X")}},
      {{"5 INT. A 5", "5 INT. B 5"}, {row("5", "INT.", "A", "5, 5")}},
      {{"12 INT. A 12", "012 INT. B 012"}, {row("12", "INT.", "A"), row("012", "INT.", "B")}},
      {{"012 INT. B 012", "12 INT. A 12"}, {row("012", "INT.", "B"), row("12", "INT.", "A")}},
      {{"12 omitted 12", "13 int. kitchen 13"}, {omitted_row("12"), row("13", "int.", "kitchen")}},
      {{"2 Omitted scenes follow"}, {omitted_row("2")}},
      {{"INT -- A", "INT -- B", "\t5 EXT. ROAD 5", "INT -- C"}, {row("5", "EXT.", "ROAD")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script.front());
    const ScriptAnalysis analysis = analyze_text(lines(c.script));
    EXPECT_TRUE(analysis.has_explicit_numbers);
    EXPECT_EQ(analysis.rows, c.rows);
  }
}

// INT. KITCHEN - DAY is no heading here, as it has neither a scene number nor the dash form INT --
// KITCHEN.
TEST(Analysis, FindsNoHeadingsInProse) {
  for (const std::string text :
       {"", "Just prose.\nMore prose.\n", "INT. KITCHEN - DAY\nEXT. ROAD - NIGHT", "INT -- \n"}) {
    const ScriptAnalysis analysis = analyze_text(text);
    EXPECT_FALSE(analysis.has_explicit_numbers) << text;
    EXPECT_TRUE(analysis.rows.empty()) << text;
  }
}

// OMITTED needs more text on its own line to count as a numbered scene, as in "3 OMITTED 3".
// Leading spaces or a form feed do not hide a heading.
TEST(Analysis, OmittedWithNothingAfterItLeavesAutoNumbering) {
  const ScriptAnalysis analysis =
      analyze_text(lines({"12 OMITTED", "INT -- KITCHEN", "\fEXT --  ", "  int - hall"}));
  EXPECT_FALSE(analysis.has_explicit_numbers);
  EXPECT_EQ(analysis.rows,
            (Rows{row("1", "INT.", "KITCHEN"), row("2", "EXT.", ""), row("3", "int.", "hall")}));
}

class ScriptFile : public testing::Test {
 protected:
  std::filesystem::path write(const std::string& name, const std::string& bytes) {
    const std::filesystem::path path = folder_ / name;
    test::write_file(path, bytes);
    return path;
  }

  // Must stay above folder_, which is initialised from its path.
  test::TemporaryFolder temporary_{"tavrin-analysis"};
  const std::filesystem::path folder_ = temporary_.path();
};

TEST_F(ScriptFile, LineEndsAreTranslatedAndTheByteOrderMarkKept) {
  EXPECT_EQ(read_script(write("crlf.txt", "a\r\nb\rc\n\r\n")).text, "a\nb\nc\n\n");
  EXPECT_EQ(read_script(write("bom.txt", "\xef\xbb\xbfx")).text, "\xef\xbb\xbfx");
  const Rows expected = {row("1", "INT.", "A"), row("2", "EXT.", "B")};
  for (const std::string end : {"\n", "\r\n", "\r"}) {
    const auto path = write("script.txt", "1 INT. A 1" + end + "text" + end + "2 EXT. B 2" + end);
    EXPECT_EQ(analyze_file(path).rows, expected);
  }
  // The mark's three bytes stand before the 1, so that line no longer counts as a numbered heading
  // and only scene 2 is left.
  const auto with_bom = write("bom.txt",
                              "\xef\xbb\xbf"
                              "1 INT. A 1\n2 EXT. B 2\n");
  EXPECT_EQ(analyze_file(with_bom).rows, (Rows{row("2", "EXT.", "B")}));
}

TEST_F(ScriptFile, FailuresNameThePath) {
  const auto check = [](const std::filesystem::path& path, const std::string& detail) {
    test::expect_failure_naming(
        path, [&] { analyze_file(path); }, detail);
  };
  check(folder_ / "missing.txt", "No such file");
  check(folder_, "Is a directory");
  // Offsets count bytes from 0 to the start of the bad sequence: ten bytes precede \xc9 here, and
  // the truncated character below is reported at 3, where it begins.
  check(write("latin1.txt", "1 INT. CAF\xc9 1\n"), "offset 10");
  check(write("surrogate.txt", "ab\xed\xa0\x80"), "offset 2");
  check(write("overlong.txt", "\xc0\xaf"), "offset 0");
  check(write("truncated.txt", "abc\xe2\x82"), "offset 3");
}

// Equal counts give the total wording, so a search that matches every scene reads like no search.
TEST(AnalysisInfoText, ComparesTheCountsAlone) {
  EXPECT_EQ(analysis_info_text(42, 42, true), "Total scenes: 42");
  EXPECT_EQ(analysis_info_text(9, 9, false), "Total scenes: 9 (auto-numbered)");
  EXPECT_EQ(analysis_info_text(3, 42, true), "Search: 3 of 42 shown");
  EXPECT_EQ(analysis_info_text(0, 9, false), "Search: 0 of 9 shown (auto-numbered)");
}

// A scene number too long to name a scene file is refused when the script is analysed, not by an
// export that would stop at it after writing the files before it.
TEST(Analysis, RefusesSceneNumbersTooLongForAFileName) {
  const std::string longest(200, '1'), too_long(201, '2');
  EXPECT_EQ(analyze_text(longest + " INT. A\n").rows.size(), 1u);
  // One overlong number fails the whole analysis, although scene 1 is valid.
  EXPECT_EQ(test::failure_of([&] { analyze_text("1 INT. A\n" + too_long + " INT. B\n"); }),
            "The scene number \"" + too_long.substr(0, 40) +
                "...\" (201 characters) is too long to name a scene file; it may take at most 200 "
                "bytes");
}

}  // namespace
}  // namespace tavrin
