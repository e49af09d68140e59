/*
 * Checks how headings in a script's text become numbered rows, warnings and scene parts. Most
 * tests feed a small script to `AnalysedScript` and compare the whole row list, so a missing,
 * extra or misplaced row fails as well as a wrong field. The cases run through numbered, dash-form
 * and conventional headings, then through what a reader adds to the text: line positions, marked
 * headings and a byte-order mark. The tests on `ScriptFromFile` go through real files instead, to
 * cover line ends and failures in reading. Small builders at the top make the expected rows, and
 * shared checks rely on the caller's scoped trace to name the failing case.
 */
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

// GoogleTest finds this printer by argument-dependent lookup, so it has to stand in the namespace
// of `AnalysisRow`; inside the unnamed namespace below it would not be found. A failing comparison
// then shows a row as "{2 | EXT. | GARDEN - NIGHT | 2, 2A}".
void PrintTo(const AnalysisRow& row, std::ostream* out) {
  *out << "{" << row.scene_number << " | " << row.int_ext << " | " << row.location << " | "
       << row.parts << (row.omitted ? " | omitted}" : "}");
}

namespace {

using Rows = std::vector<AnalysisRow>;

// Builds the expected row of a scene that is not omitted. `parts` stays empty when the row has one
// heading whose number is the row's own; a lone 12A in row 12 is still listed.
AnalysisRow row(std::string_view number, std::string_view int_ext, std::string_view location,
                std::string_view parts = "") {
  // The views are handed on as they come. The tests pass string literals, which last as long as
  // the program; a temporary string here could leave a row viewing freed text.
  return {number, int_ext, location, parts, false};
}

// An omitted scene has no type word and no parts, and its location reads "OMITTED" however the
// script words it: "6 OMIT" and "22 ***SCENE DELETED*** 22" both give this row.
AnalysisRow omitted_row(std::string_view number) {
  return {number, "", "OMITTED", "", true};
}

// Ends each line with a line feed, the last one too, so cases that need an unterminated last line
// write their text out as one literal.
std::string lines(const std::vector<std::string>& text) {
  std::string joined;
  for (const std::string& line : text) {
    joined += line + "\n";
  }
  return joined;
}

// Scene 10 comes before 2A, 3 and 4 in the script, yet its row follows row 4: rows are ordered by
// number, not by place. 2A joins row 2, which keeps the location of its first heading, and the two
// 10pt headings share row 10. The unnumbered "INT -- HALL -- DAY" gets no row because the script
// has explicit numbers.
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

// Without explicit numbers the rows are counted from 1 in script order. The dash form loses a
// closing DAY or "NIGHT (2)", but SUNSET stays in the location, as do the dashes before it. "12
// OMITTED" neither takes a row nor switches the script to explicit numbers.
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

// The first heading of a group decides what its row shows. When 7 OMITTED comes first, the row is
// omitted and does not list 7A; when 7A comes first, the row shows the street and lists "7A, 7".
TEST(Analysis, GroupsRowsByBaseNumber) {
  struct Case {
    std::vector<std::string> script;
    Rows rows;
  };
  // Letters on either side of the number, or after a hyphen, fall away to give the base, so B12,
  // A12 and 12-A all join row 12. A leading zero does not: 12 and 012 are two rows, which keep
  // their script order because their values tie. A repeated number is listed twice, as in "5, 5".
  // In the last case one numbered heading, even after a tab, is enough to shut out the three
  // dash-form ones.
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
    // The script's first line names the case in a failure, so no script in the table may be empty.
    SCOPED_TRACE(c.script.front());
    const test::AnalysedScript analysed(lines(c.script));
    const ScriptAnalysis& analysis = analysed.analysis();
    EXPECT_TRUE(analysis.has_explicit_numbers);
    EXPECT_EQ(analysis.rows, c.rows);
  }
}

// Near misses of each form. A type word must stand whole, so INTO and EXTRA do not count; a bare
// "INT." has no location; OMITTED needs a number. In "EXT. ROAD - night" the small letters rule
// out the conventional form.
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

// A number before a bare OMITTED does not make a script numbered, whereas "12A OMITTED 12A" and "2
// Omitted scenes follow" in the grouping cases do. The other lines show what the dash form
// tolerates: a form feed or blanks in front, small letters, and a location that is empty once
// trimmed.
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
  // The type word keeps its spelling and case and gains a full stop if it lacks one: "ext/int"
  // becomes "ext/int.". The time of day shows which form was read: "EST. CITY - DAWN" keeps DAWN
  // in the location, while "EST -- CITY -- DAWN" drops it.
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
  // Both checks are non-fatal, so a wrong mode does not hide the wrong rows that usually come with
  // it. Failures are reported at these lines, which is why looping callers set a scoped trace
  // first.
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
  // The balance between the two unnumbered forms matters. Two conventional headings beside two
  // dash-form ones are all counted, in script order, but one beside two is dropped and leaves only
  // the dash form. Small letters are accepted in "McDONALD'S", "MacARTHUR" and a closing
  // parenthesis, not in "Int. Hall - Day" or "O'Brien's". The line under the cue MARA is speech
  // although it is in capitals and begins with INT.
  const std::vector<Case> cases = {
      {"conventional only",
       {"TITLE", "", "INT. KITCHEN - DAY", "Tea.", "  EXT. GARDEN - NIGHT  ", "Rain.",
        "INT./EXT. CAR - MOVING"},
       false,
       {row("1", "INT.", "KITCHEN - DAY"), row("2", "EXT.", "GARDEN - NIGHT"),
        row("3", "INT./EXT.", "CAR - MOVING")}},
      {"small letters",
       {"INT. KITCHEN - DAY", "Int. Hall - Day", "INT. McDONALD'S",
        "EXT. MacARTHUR PARK (Flashback)", "INT - later, the rain.", "INT. O'Brien's"},
       false,
       {row("1", "INT.", "KITCHEN - DAY"), row("2", "INT.", "McDONALD'S"),
        row("3", "EXT.", "MacARTHUR PARK (Flashback)")}},
      {"dialogue in capitals that begins with a type word",
       {"INT. KITCHEN - DAY", "", "               MARA", "          INT. IS FOR INTERIOR!", "",
        "  EXT. GARDEN - NIGHT"},
       false,
       {row("1", "INT.", "KITCHEN - DAY"), row("2", "EXT.", "GARDEN - NIGHT")}},
      {"as many conventional headings as dash-form ones: both",
       {"INT. KITCHEN - DAY", "EXT -- ROAD -- DAY", "int -- hall", "INT. PHONE BOOTH - NIGHT"},
       false,
       {row("1", "INT.", "KITCHEN - DAY"), row("2", "EXT.", "ROAD"),
        row("3", "INT.", "PHONE BOOTH - NIGHT")}},
      {"fewer conventional headings than dash-form ones: the dash form",
       {"INT. KITCHEN - DAY", "EXT -- ROAD -- DAY", "int -- hall"},
       false,
       {row("1", "EXT.", "ROAD"), row("2", "int.", "hall")}},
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
    // The temporary script lives until the end of this full expression, so its analysis stays
    // valid throughout the call.
    expect_analysis(test::AnalysedScript(lines(c.script)).analysis(), c.has_explicit_numbers,
                    c.rows);
  }
}

// The positions of lines on the given pages, counted from 0.
std::vector<LinePosition> on_pages(const std::vector<std::size_t>& pages) {
  // One entry per line of the text, in order. Top and bottom are both 0, so cases built with this
  // can rest on pages alone, not on heights.
  std::vector<LinePosition> positions;
  for (const std::size_t page : pages) {
    positions.push_back({page, 0, 0});
  }
  return positions;
}

// The numbered headings of real shooting scripts: scene numbers, omitted scenes and type words
// beyond the design's, a heading without a type word where its numbers stand in the margins, and
// a right-margin number cut off only where it is the number at the start.
TEST(Analysis, NumberedHeadingsOfRealScripts) {
  struct Case {
    const char* name;
    std::vector<std::string> script;
    Rows rows;
  };
  // "2-4" is one row, placed between 1 and 5, and 22 moves behind 14 although it stands earlier in
  // the script. The full stop of "9." is dropped, and I-1-A has the base I-1. Without a type word
  // a line needs more than its two numbers: "3 THE SEA 3" has blank lines around it and counts,
  // while "2 THE RIVER 2" directly below "Tea." does not. A heading wraps only where it breaks
  // off: "FL -" takes in LATER, but "HOUSE - DAY" does not take in "THE DOOR OPENS."
  const std::vector<Case> cases = {
      {"number forms and omitted scenes",
       {"1 INT. A 1", "2-4 OMITTED", "5 SCENE OMITTED 5", "6 OMIT", "22 ***SCENE DELETED*** 22",
        "9. INT. HOUSE - DAY 9.", "12 EXT. ROUTE 66", "13 I./E. CAR 13", "14 INT.-EXT. PORCH 14",
        "I-1-A EXT. ROAD I-1-A", "I-1 INT. HALL"},
       {row("1", "INT.", "A"), omitted_row("2-4"), omitted_row("5"), omitted_row("6"),
        row("9", "INT.", "HOUSE - DAY"), row("12", "EXT.", "ROUTE 66"), row("13", "I./E.", "CAR"),
        row("14", "INT.-EXT.", "PORCH"), omitted_row("22"),
        row("I-1", "EXT.", "ROAD", "I-1-A, I-1")}},
      {"without a type word, the numbers in the margins",
       {"1    INT. KITCHEN - DAY    1", "", "     3 men wait for 3", "", "2    A RIVER.    2", "",
        "                    MARA", "          2 by 2", "", "3    CONTINUED:    3", "",
        "4    ***SCENE DELETED***    4", "", "5.1  CLOSE ON: 5.1"},
       {row("1", "INT.", "KITCHEN - DAY"), row("2", "", "A RIVER."), omitted_row("4"),
        row("5", "", "CLOSE ON:", "5.1")}},
      {"without a type word, flush with the text",
       {"1 INT. KITCHEN - DAY 1", "Tea.", "2 THE RIVER 2", "", "3 THE SEA 3", "", "4 the end"},
       {row("1", "INT.", "KITCHEN - DAY"), row("3", "", "THE SEA")}},
      {"a heading that wraps",
       {"1    EXT. MIAMI - COCONUT GROVE, FL -    1", "     LATER", "", "     Palms.", "",
        "2    INT. HOUSE - DAY    2", "     THE DOOR OPENS.", "     It creaks.", "",
        "3    INT. ATTIC - NIGHT    3", "     SUPER: 1985", ""},
       {row("1", "EXT.", "MIAMI - COCONUT GROVE, FL - LATER"), row("2", "INT.", "HOUSE - DAY"),
        row("3", "INT.", "ATTIC - NIGHT")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expect_analysis(test::AnalysedScript(lines(c.script)).analysis(), true, c.rows);
  }
  // Without a heading that has a type word, none of them makes a script numbered.
  expect_analysis(
      test::AnalysedScript(lines({"1 A RIVER. 1", "", "2 OMIT 2", "3 OMITTED"})).analysis(), false,
      {});
  // Unnumbered headings wrap too.
  EXPECT_EQ(test::AnalysedScript(lines({"EXT. MIAMI - COCONUT GROVE, FL -", "LATER", "", "Palms.",
                                        "INT. HOUSE - DAY"}))
                .rows(),
            (Rows{row("1", "EXT.", "MIAMI - COCONUT GROVE, FL - LATER"),
                  row("2", "INT.", "HOUSE - DAY")}));
}

// In print, a scene number in the right margin's column is cut off the location even where it is
// not the number at the start; elsewhere only that number is.
TEST(Analysis, RightMarginNumbersOfAPdf) {
  // The 12 and the 14 at the line ends begin in the same column, while the 66 of ROUTE 66 stands
  // far to the left of it and so remains part of the location.
  const std::string text =
      "12    INT. KITCHEN - DAY                   12\n\n"
      "13    INT. HALL                            14\n\n"
      "15    EXT. ROUTE 66\n";
  const Rows in_print = {row("12", "INT.", "KITCHEN - DAY"), row("13", "INT.", "HALL"),
                         row("15", "EXT.", "ROUTE 66")};
  // The text has five lines, counting the two blank ones, hence five positions. Having positions
  // is what makes this script count as print.
  EXPECT_EQ(test::AnalysedScript(ScriptText{text, {}, on_pages({0, 0, 0, 0, 0})}).rows(), in_print);
  // Only the second row differs between the two readings. The closing 12 is cut off either way,
  // because it repeats the number at the start of its line; 14 does not repeat 13, so in plain
  // text it stays with the spaces before it.
  Rows as_text = in_print;
  as_text[1].location = "HALL                            14";
  EXPECT_EQ(test::AnalysedScript(text).rows(), as_text);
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

// `warnings` is the complete list in order, so an empty one means that the script must give no
// warning at all.
struct WarningCase {
  const char* name;
  ScriptText script;
  std::vector<std::string> warnings;
};

void expect_warnings(const std::vector<WarningCase>& cases) {
  for (const WarningCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(test::AnalysedScript(c.script).warnings(), c.warnings);
  }
}

// Unnumbered headings are worth a warning only in a script with explicit numbers; in
// auto-numbering they are the scenes themselves, and repeating "INT. A" is fine.
TEST(Analysis, WarnsOfUnnumberedHeadingsAndRepeatedNumbers) {
  expect_warnings({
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
  });
}

// Lines before the first heading are in no scene file: a title page is expected there, "FADE IN:"
// and an act's title too, but action and dialogue mean that a heading was missed.
TEST(Analysis, WarnsOfTextBeforeTheFirstHeading) {
  expect_warnings({
      {"a title page", {"TITLE\n\nWritten by\nSomeone\n\n1 INT. A 1\nx\n", {}}, {}},
      {"titles after FADE IN", {"TITLE\nFADE IN:\n\nACT ONE\n1 INT. A 1\n", {}}, {}},
      {"action and a speech after FADE IN",
       {"TITLE\n\nby Someone\n\nFADE IN:\n\nThe sea.\n\n                    MARA\n"
        "          Hello.\n\n2 INT. A 2\n",
        {}},
       {"3 lines before the first heading are in no scene file (lines 7\u201310)"}},
      {"a speech, without FADE IN",
       {"TITLE\n\n                      MARA\n            Hello.\n\n1 INT. A 1\n", {}},
       {"2 lines before the first heading are in no scene file (lines 3\u20134)"}},
      {"after a form feed",
       {"TITLE\n\fThe sea.\nINT. KITCHEN - DAY\n", {}},
       {"1 line before the first heading is in no scene file (line 2)"}},
      {"on the pages after a PDF's first",
       {"TITLE\nThe sea rolls.\n\nIt rains.\n1 INT. A 1\n", {}, on_pages({0, 1, 1, 2, 2})},
       {"2 lines before the first heading are in no scene file (pages 2\u20133)"}},
      {"on a PDF's first page",
       {"TITLE\nThe sea rolls.\n1 INT. A 1\n", {}, on_pages({0, 0, 0})},
       {}},
  });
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
  // The mark is a literal of its own because a hexadecimal escape takes in all hexadecimal digits
  // that follow: written together, "\xBF1" would be read as one escape and swallow the scene
  // number.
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
    // This check has to end the test on failure, since `front()` on an empty vector is undefined.
    ASSERT_FALSE(parts.empty());
    EXPECT_FALSE(parts.front().text.starts_with("\xEF\xBB\xBF"));
  }
}

// GoogleTest builds a new fixture object for each test, so each works in a folder of its own and
// file names may be reused between tests.
class ScriptFromFile : public testing::Test {
 protected:
  // Returns the path so that a call can be passed straight to a reader. Tests write the same name
  // again with other bytes, which relies on the earlier content being replaced.
  std::filesystem::path write(const std::string& name, const std::string& bytes) {
    const std::filesystem::path path = folder_ / name;
    test::write_file(path, bytes);
    return path;
  }

  // Must be declared before `folder_`: members are initialised in the order of declaration, and
  // `folder_` takes its path from this one.
  test::TemporaryFolder temporary_{"tavrin-analysis"};
  const std::filesystem::path folder_ = temporary_.path();
};

TEST_F(ScriptFromFile, LineEndsAreTranslatedAndTheByteOrderMarkKept) {
  // "\r\n" counts as one line end and a lone "\r" as another. The final "\r\n" follows a finished
  // line, so it leaves an empty line and the result ends in two line feeds.
  EXPECT_EQ(read_script(write("crlf.txt", "a\r\nb\rc\n\r\n")).script.text, "a\nb\nc\n\n");
  EXPECT_EQ(read_script(write("bom.txt", "\xef\xbb\xbfx")).script.text, "\xef\xbb\xbfx");
  const Rows expected = {row("1", "INT.", "A"), row("2", "EXT.", "B")};
  for (const std::string end : {"\n", "\r\n", "\r"}) {
    const auto path = write("script.txt", "1 INT. A 1" + end + "text" + end + "2 EXT. B 2" + end);
    EXPECT_EQ(ScriptSession(path).rows(), expected);
  }
  // Reading keeps the byte-order mark in the text, as checked above, so it is the analysis that
  // has to look past it to find heading 1.
  const auto with_bom = write("bom.txt",
                              "\xef\xbb\xbf"
                              "1 INT. A 1\n2 EXT. B 2\n");
  EXPECT_EQ(ScriptSession(with_bom).rows(), expected);
}

TEST_F(ScriptFromFile, FailuresNameThePath) {
  const auto check = [](const std::filesystem::path& path, const std::string& detail) {
    // The braces matter: `ScriptSession(path);` would declare a new variable called `path` rather
    // than open a session on the captured one.
    test::expect_failure_naming(
        path, [&] { ScriptSession{path}; }, detail);
  };
  check(folder_ / "missing.txt", "No such file");
  check(folder_, "Is a directory");
  // The offset is that of the first byte of the bad sequence, counted from 0: "1 INT. CAF" takes
  // ten bytes, so the lone \xc9 is at 10. The cases below are valid in their leading letters and
  // then hold an encoded surrogate, an overlong form and a three-byte character that lacks its
  // last byte.
  check(write("latin1.txt", "1 INT. CAF\xc9 1\n"), "offset 10");
  check(write("surrogate.txt", "ab\xed\xa0\x80"), "offset 2");
  check(write("overlong.txt", "\xc0\xaf"), "offset 0");
  check(write("truncated.txt", "abc\xe2\x82"), "offset 3");
}

// A scene number too long to name a scene file is refused when the script is analysed, not by an
// export that would stop at it after writing the files before it.
TEST(Analysis, RefusesSceneNumbersTooLongForAFileName) {
  // The two lengths sit on either side of the limit: 200 bytes are accepted and 201 are refused.
  const std::string longest(200, '1'), too_long(201, '2');
  EXPECT_EQ(test::AnalysedScript(longest + " INT. A\n").rows().size(), 1u);
  // Constructing the script is enough to raise the failure; no rows or parts are asked for. The
  // message quotes only the first 40 characters of the number, so it stays readable however long
  // the number is.
  EXPECT_EQ(test::failure_of([&] { test::AnalysedScript("1 INT. A\n" + too_long + " INT. B\n"); }),
            "The scene number \"" + too_long.substr(0, 40) +
                "...\" (201 characters) is too long to name a scene file; it may take at most 200 "
                "bytes");
}

}  // namespace
}  // namespace tavrin
