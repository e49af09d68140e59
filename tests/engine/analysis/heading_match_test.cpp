// Tests the functions that recognise scene headings in a line of a script and split them into
// number, type word, location and margin copy. Tables of written lines come first, then very long
// lines and bytes that are no UTF-8. The last part draws random lines from LineGenerator and gives
// each one both to a matcher and to Reference, which runs the matching pattern through PCRE2; the
// two must agree on whether the line matches and on what they read. The macro has to precede
// pcre2.h, since it selects the library's 8-bit functions.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/analysis/heading_match.h"
#include "engine/analysis/heading_patterns.h"

namespace tavrin {
namespace {

// A line and the parts expected of it. In the tables for headings without a type word, `type_word`
// is empty.
struct NumberedCase {
  std::string line, scene_number, type_word, location;
};

// A failed ASSERT_TRUE returns from this helper alone: it guards the dereferences below, while the
// caller's loop goes on to its next line. The trace adds the line's text to a failure.
void expect_heading(const NumberedCase& c, const std::optional<NumberedHeading>& heading) {
  SCOPED_TRACE(c.line);
  ASSERT_TRUE(heading.has_value());
  EXPECT_EQ(heading->scene_number, c.scene_number);
  EXPECT_EQ(heading->type_word, c.type_word);
  EXPECT_EQ(heading->location, c.location);
}

// The type word loses its final dot but keeps those inside, so "INT./EXT." reads as "INT./EXT". A
// number at the end is cut off when it repeats the one at the start in the same case and has white
// space before it: "12 INT. 12" leaves an empty location, "12 INT. 101" keeps "101", and "12A INT.
// X 12a" keeps "X 12a".
TEST(NumberedHeading, ReadsNumberTypeAndLocation) {
  const std::vector<NumberedCase> cases = {
      {"12 INT. KITCHEN - DAY 12", "12", "INT", "KITCHEN - DAY"},
      {"12 INT. KITCHEN - DAY", "12", "INT", "KITCHEN - DAY"},
      {"12A EXT. GARDEN - NIGHT 12A", "12A", "EXT", "GARDEN - NIGHT"},
      {"12 INT./EXT. CAR - MOVING 12", "12", "INT./EXT", "CAR - MOVING"},
      {"12 EXT./INT. CAR 12", "12", "EXT./INT", "CAR"},
      {"12 INT. ROOM 101", "12", "INT", "ROOM 101"},
      {"12 EXT. STREET 42ND", "12", "EXT", "STREET 42ND"},
      {"12 INT. KITCHEN 1.5", "12", "INT", "KITCHEN 1.5"},
      {"12 EXT. STREET - DAY 2020", "12", "EXT", "STREET - DAY 2020"},
      {"12 INT. ROOM101", "12", "INT", "ROOM101"},
      {"12 INT. KITCHEN - DAY xA12", "12", "INT", "KITCHEN - DAY xA12"},
      {"A12 INT. KITCHEN - DAY A12", "A12", "INT", "KITCHEN - DAY"},
      {"AA7 EXT. ROAD AA7", "AA7", "EXT", "ROAD"},
      {"12-A INT. HALL 12-A", "12-A", "INT", "HALL"},
      {"B12pt1/2 INT. HALL", "B12pt1/2", "INT", "HALL"},
      {"12 INT. ROOM12-A", "12", "INT", "ROOM12-A"},
      {"12 INT. ROOM AB12", "12", "INT", "ROOM AB12"},
      {"12 INT. A12", "12", "INT", "A12"},
      {"12 INT/EXT CAR 12", "12", "INT/EXT", "CAR"},
      {"12 EXT/INT. CAR", "12", "EXT/INT", "CAR"},
      {"12 I/E CAR 12", "12", "I/E", "CAR"},
      {"12 i/e. CAR", "12", "i/e", "CAR"},
      {"12 EST. CITY - DAY 12", "12", "EST", "CITY - DAY"},
      {"12 INT. ROOM 101 - DAY", "12", "INT", "ROOM 101 - DAY"},
      {"12 INT. KITCHEN 12 13", "12", "INT", "KITCHEN 12 13"},
      {"12 INT. KITCHEN 13", "12", "INT", "KITCHEN 13"},
      {"12 INT. 101", "12", "INT", "101"},
      {"12 INT. 12", "12", "INT", ""},
      {"12 OMITTED 12", "12", "OMITTED", ""},
      {"12 OMITTED ", "12", "OMITTED", ""},
      {"12 int. hallway", "12", "int", "hallway"},
      {"2 Omitted scenes follow", "2", "Omitted", "scenes follow"},
      {"10pt1/2 INT. CAR - MOVING 10pt1/2", "10pt1/2", "INT", "CAR - MOVING"},
      {"12Apt1/2 INT. HALL 12Apt1/2", "12Apt1/2", "INT", "HALL"},
      {"12 INT. ROOM pt1/2", "12", "INT", "ROOM pt1/2"},
      {"\f\t 7 EXT. ROAD 7  ", "7", "EXT", "ROAD"},
      {"١٢ INT. KITCHEN ١٢", "١٢", "INT", "KITCHEN"},
      {"12 INT.\u00a0KITCHEN\u2028HALL 12", "12", "INT", "KITCHEN\u2028HALL"},
      {"12 INT. ROOM\u3000\u0661\u0660\u0661", "12", "INT", "ROOM\u3000\u0661\u0660\u0661"},
      {"\u0661\u0662 INT. ROOM\u3000\u0661\u0662", "\u0661\u0662", "INT", "ROOM"},
      {"12 INT. KITCHEN \u00e912", "12", "INT", "KITCHEN \u00e912"},
      {"\u0661\u0662pt\u0661/\u0662 INT. HALL", "\u0661\u0662pt\u0661/\u0662", "INT", "HALL"},
      // Revision marks in the right margin, after the number.
      {"A7    EXT. PONTA LIGHTHOUSE - NIGHT   A7   *", "A7", "EXT", "PONTA LIGHTHOUSE - NIGHT"},
      {"5 EXT. CHAPEL - DUSK 5 ** *", "5", "EXT", "CHAPEL - DUSK"},
      {"12 INT. ROOM101*", "12", "INT", "ROOM101*"},
      {"12 INT. ROOM 12*", "12", "INT", "ROOM"},
      {"12 INT. KITCHEN - DAY *", "12", "INT", "KITCHEN - DAY *"},  // no number before it
      {"12 INT. KITCHEN 12 * x", "12", "INT", "KITCHEN 12 * x"},
      {"12 INT. * *", "12", "INT", "* *"},
      // Only a copy of the line's own number is cut off: ROUTE 66 is a location.
      {"12 EXT. ROUTE 66", "12", "EXT", "ROUTE 66"},
      {"12 EXT. ROUTE 66   12", "12", "EXT", "ROUTE 66"},
      {"12A INT. X 12a", "12A", "INT", "X 12a"},
      // Numbers as Final Draft 11 prints them, with a dot; episodes and scene ranges.
      {"9.    INT. HOUSE - DAY    9.", "9", "INT", "HOUSE - DAY"},
      {"9. INT. HOUSE - DAY 9", "9", "INT", "HOUSE - DAY"},
      {"12A. EXT. X", "12A", "EXT", "X"},
      {"I-1-A INT. HALL I-1-A", "I-1-A", "INT", "HALL"},
      {"III-4 EXT. ROAD", "III-4", "EXT", "ROAD"},
      {"63-64 OMITTED 63-64  *", "63-64", "OMITTED", ""},
      // The omitted forms of real scripts.
      {"11 OMITTED", "11", "OMITTED", ""},
      {"2-4 OMITTED.", "2-4", "OMITTED", ""},
      {"12 OMIT 12", "12", "OMIT", ""},
      {"12 SCENE OMITTED", "12", "SCENE OMITTED", ""},
      {"22 ***SCENE DELETED*** 22", "22", "SCENE DELETED", ""},
      {"22 *** Scene  Deleted *** 22 *", "22", "Scene  Deleted", ""},
      // Type words with a dot inside.
      {"12 I./E. CAR 12", "12", "I./E", "CAR"},
      {"12 INT.-EXT. CAR - DAY 12", "12", "INT.-EXT", "CAR - DAY"},
  };
  for (const NumberedCase& c : cases) {
    expect_heading(c, match_numbered_heading(c.line));
  }
}

// OMITTED may have words after it, as in "2 Omitted scenes follow" above, but OMIT takes nothing
// except its own number, so "12 OMIT 13" is refused. "12 INT.KITCHEN" fails for want of a blank
// after the type word, which the conventional form does not ask for. The byte order mark is a
// literal of its own because a hex escape would otherwise take in the digit 1 that follows.
TEST(NumberedHeading, RejectsLinesThatAreNoHeading) {
  for (const std::string line : {"12 INT.",
                                 "12.. INT. KITCHEN",
                                 "12INT. KITCHEN",
                                 "12 I/EX KITCHEN",
                                 "12 INT.KITCHEN",
                                 "12 INTERIOR KITCHEN",
                                 "12 ESTATE",
                                 "12 EXTRAS cross.",
                                 "a12 INT. X",
                                 "ABC12 INT. X",
                                 "A INT. X",
                                 "12-a INT. X",
                                 "12-A1 INT. X",
                                 "12- INT. X",
                                 "12/3 INT. X",
                                 "12pt1/2A INT. X",
                                 "12.pt1/2 INT. X",
                                 "\xef\xbb\xbf"
                                 "1 INT. X",
                                 "INT -- KITCHEN",
                                 "12 OMITTEDX",
                                 "12 OMIT the rest",
                                 "12 OMIT 13",
                                 "12 SCENEOMITTED",
                                 "IIII-1 INT. X",
                                 "I-A INT. X",
                                 "12-34A INT. X",
                                 "22 SCENE DELETED 2",
                                 ""}) {
    EXPECT_FALSE(match_numbered_heading(line).has_value()) << line;
  }
}

// The copy of the number in the right margin, as the line writes it.
TEST(NumberedHeading, TellsTheMarginCopy) {
  // The copy keeps its dot, so "9." comes back where the scene number itself reads "9", and
  // revision marks after it are left out. It is empty when the last number differs or is joined to
  // a word, as in ROOM12.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"12 INT. KITCHEN 12", "12"}, {"9. INT. X 9.  *", "9."}, {"12 INT. KITCHEN 13", ""},
      {"12 OMIT 12", "12"},         {"12 OMITTED", ""},        {"12 INT. ROOM12", ""}};
  for (const auto& [line, copy] : cases) {
    // Here the ASSERT stands in the test body itself, so a line that fails to match ends the whole
    // test.
    const auto heading = match_numbered_heading(line);
    ASSERT_TRUE(heading.has_value()) << line;
    EXPECT_EQ(heading->margin_number, copy) << line;
  }
}

// Without a type word the number at both ends is the sole sign of a heading, so the two must
// agree, case included, and have text between them. "12 12" has none, "12 1 2 12" has only digits,
// and the CONTINUED lines that mark a scene running over a page are refused too.
TEST(TypelessHeading, ReadsTheWordsBetweenTheNumbers) {
  const std::vector<NumberedCase> cases = {
      {"1 A RIVER. 1", "1", "", "A RIVER."},
      {"53   FURTHER ALONG THE TOWPATH   53", "53", "", "FURTHER ALONG THE TOWPATH"},
      {"2.1 CLOSE ON: 2.1", "2.1", "", "CLOSE ON:"},
      {"9. OPENING TITLES 9.  *", "9", "", "OPENING TITLES"},
      {"A7 BLACK A7", "A7", "", "BLACK"},
      {"12 INT. KITCHEN 12", "12", "", "INT. KITCHEN"},
      {"4 the end 4", "4", "", "the end"},
  };
  for (const NumberedCase& c : cases) {
    expect_heading(c, match_typeless_heading(c.line));
    // Asked for either kind, a line is read with its type word where it has one.
    const auto typed = match_numbered_heading(c.line);
    // The second argument also admits headings without a type word. "12 INT. KITCHEN 12" shows the
    // order of preference: the typeless matcher reads "INT. KITCHEN", but this call still reads
    // "KITCHEN".
    const auto either = match_numbered_heading(c.line, true);
    ASSERT_TRUE(either.has_value());
    EXPECT_EQ(either->location, typed ? typed->location : c.location);
  }
  for (const std::string line :
       {"1 A RIVER.", "1 A RIVER. 2", "12 12", "12 1 2 12", "3 CONTINUED: 3", "3 (CONTINUED) 3",
        "3 Continued (2) 3", "2 BY2", "12 X 12A", "12A X 12a", "A RIVER 1"}) {
    EXPECT_FALSE(match_typeless_heading(line).has_value()) << line;
  }
}

// The end of the line is cut in steps: "EXT - GARDEN - NIGHT (2)" loses the count, then the time
// of day, and leaves GARDEN. One known time is cut at most, so "DAY -- CONTINUOUS" keeps DAY, and
// words such as SUNSET or DAYTIME stay in the location. A time with no place before it is itself
// the location, as in "INT -- DAY". U+017F and U+212A are case variants of s and k, which makes
// that entry DUSK.
TEST(UnnumberedHeading, ReadsTypeAndLocation) {
  const std::vector<std::pair<std::string, std::pair<std::string, std::string>>> cases = {
      {"INT -- KITCHEN -- DAY", {"INT", "KITCHEN"}},
      {"EXT - GARDEN - NIGHT (2)", {"EXT", "GARDEN"}},
      {"INT -- KITCHEN (2)", {"INT", "KITCHEN"}},
      {"INT./EXT -- CAR -- NIGHT", {"INT./EXT", "CAR"}},
      {"INT./EXT -- CAR -- SUNSET", {"INT./EXT", "CAR -- SUNSET"}},
      {"INT -- KITCHEN -- DAYTIME", {"INT", "KITCHEN -- DAYTIME"}},
      {"INT -- KITCHEN -- DAY -- CONTINUOUS", {"INT", "KITCHEN -- DAY"}},
      {"INT -- KITCHEN --", {"INT", "KITCHEN"}},
      {"EXT -- ROAD --", {"EXT", "ROAD"}},
      {"INT -- KITCHEN -- OMITTED", {"INT", "KITCHEN"}},
      {"INT -- KITCHEN -- DAY ()", {"INT", "KITCHEN -- DAY ()"}},
      {"INT --  ", {"INT", ""}},
      {"\t int - hall - dusk (12)  ", {"int", "hall"}},
      {"INT -- DAY", {"INT", "DAY"}},
      {"INT -- A -- DAY", {"INT", "A"}},
      {"INT -- KITCHEN -- du\u017f\u212a", {"INT", "KITCHEN"}},
      {"INT --\u3000\u3000", {"INT", ""}},
      {"INT -- KITCHEN\u3000--\u3000DAY", {"INT", "KITCHEN"}},
      {"INT -- \u00e9 (\u0661\u0662)", {"INT", "\u00e9"}},
      {"INT. -- HALL", {"INT", "HALL"}},
      {"INT./EXT. -- CAR", {"INT./EXT", "CAR"}},
      {"EST -- CITY -- DAWN", {"EST", "CITY"}},
      {"I/E. - CAR - NIGHT", {"I/E", "CAR"}},
      {"EXT/INT -- CAR", {"EXT/INT", "CAR"}},
  };
  for (const auto& [line, expected] : cases) {
    SCOPED_TRACE(line);
    const auto heading = match_unnumbered_heading(line);
    ASSERT_TRUE(heading.has_value());
    EXPECT_EQ(heading->type_word, expected.first);
    EXPECT_EQ(heading->location, expected.second);
  }
}

// The dashes must be one or two hyphens with white space on both sides. "INT -- " with a single
// blank at the end is refused, while the table above accepts two blanks and reads an empty
// location.
TEST(UnnumberedHeading, RejectsLinesThatAreNoHeading) {
  for (const std::string line :
       {"INT.. -- HALL", "INT.-- HALL", "INT --KITCHEN", "INT --- KITCHEN", "INT \u2014 KITCHEN",
        "INT -- ", "INT. KITCHEN - DAY", "OMITTED -- HALL", "1 INT -- HALL", "INT --\u3000"}) {
    EXPECT_FALSE(match_unnumbered_heading(line).has_value()) << line;
  }
}

// The rest of the line is kept whole, with its dashes, time of day and count, and only the blanks
// around it go. "INT./EXTRA" shows the type word falling back: EXT may not run on into a letter,
// so INT alone is taken and "/EXTRA" remains.
TEST(ConventionalHeading, ReadsTypeAndTheRestOfTheLine) {
  const std::vector<std::pair<std::string, std::pair<std::string, std::string>>> cases = {
      {"INT. KITCHEN - DAY", {"INT", "KITCHEN - DAY"}},
      {"  EXT. GARDEN - NIGHT (2)  ", {"EXT", "GARDEN - NIGHT (2)"}},
      {"INT./EXT. CAR - MOVING", {"INT./EXT", "CAR - MOVING"}},
      {"INT/EXT CAR", {"INT/EXT", "CAR"}},
      {"I/E CAR - DAY", {"I/E", "CAR - DAY"}},
      {"EST. CITY SKYLINE", {"EST", "CITY SKYLINE"}},
      {"INT.KITCHEN", {"INT", "KITCHEN"}},
      {"INT -- KITCHEN -- DAY", {"INT", "-- KITCHEN -- DAY"}},
      {"EXT. 221B BAKER STREET", {"EXT", "221B BAKER STREET"}},
      {"INT. \u00c9COLE - JOUR", {"INT", "\u00c9COLE - JOUR"}},
      {"INT.\u00a0KITCHEN", {"INT", "KITCHEN"}},
      // The inner small letters of names, and a parenthesis at the end, as writers set them.
      {"INT. McDONALD'S - DAY", {"INT", "McDONALD'S - DAY"}},
      {"EXT. MacARTHUR PARK", {"EXT", "MacARTHUR PARK"}},
      {"INT. KITCHEN - DAY (Flashback)", {"INT", "KITCHEN - DAY (Flashback)"}},
      {"INT. KITCHEN - DAY (cont'd)", {"INT", "KITCHEN - DAY (cont'd)"}},
      {"EXT. DeSOTO(night)", {"EXT", "DeSOTO(night)"}},
      {"INT. STRA\u00dfE", {"INT", "STRA\u00dfE"}},
      {"I./E. CAR - DAY", {"I./E", "CAR - DAY"}},
      {"INT.-EXT. CAR", {"INT.-EXT", "CAR"}},
      {"INT./EXTRA", {"INT", "/EXTRA"}},
  };
  for (const auto& [line, expected] : cases) {
    SCOPED_TRACE(line);
    const auto heading = match_conventional_heading(line);
    ASSERT_TRUE(heading.has_value());
    EXPECT_EQ(heading->type_word, expected.first);
    EXPECT_EQ(heading->location, expected.second);
  }
}

// With no number and no dashes to go by, capitals tell a heading from action. Small letters pass
// inside a name, as in McDONALD'S, or in a parenthesis at the end; McDONALD's and a parenthesis
// followed by more text are refused. A location also needs a letter, so "INT. 12" fails.
TEST(ConventionalHeading, RejectsSmallLettersAndLinesWithoutALocation) {
  for (const std::string line :
       {"INT. Kitchen - Day", "int. kitchen - day", "INT.", "INT. 12", "INT. -- 7",
        "INTERIOR. KITCHEN", "INTO THE WOODS", "EXTRAS CROSS.", "OMITTED SCENE", "1 INT. KITCHEN",
        "\u01c5INT. X", "INT - later...", "INT. O'Brien", "Int. KITCHEN", "INT. McDONALD's",
        "INT. KITCHEN (Flashback) - DAY", "INT. (x) (y) z", "INT./EXT.", "INT./EXT (12)"}) {
    EXPECT_FALSE(match_conventional_heading(line).has_value()) << line;
  }
  // The same split of type word and location without the rule on capitals, so a mixed-case line
  // that the conventional matcher refuses is read here.
  const auto without_rule = match_type_word_and_location("Int. Kitchen - day");
  ASSERT_TRUE(without_rule.has_value());
  EXPECT_EQ(without_rule->location, "Kitchen - day");
}

// The whole word has to fit, so OMITTEDX and a bare SCENE are not omitted forms. Any white space
// may part the two words, here a blank and a tab.
TEST(TypeWord, OmittedInAnyCase) {
  for (const auto& [word, omitted] :
       std::vector<std::pair<std::string, bool>>{{"OMITTED", true},
                                                 {"Omitted", true},
                                                 {"omitted", true},
                                                 {"OMIT", true},
                                                 {"SCENE OMITTED", true},
                                                 {"scene\t deleted", true},
                                                 {"SCENE", false},
                                                 {"OMITTEDX", false},
                                                 {"", false},
                                                 {"INT", false}}) {
    EXPECT_EQ(is_omitted_type_word(word), omitted) << word;
  }
}

// Lines on which a backtracking engine needs time quadratic in their length still give the
// patterns' results.
TEST(HeadingMatch, LongLinesGiveThePatternsResults) {
  std::string repeated;
  for (int i = 0; i < 100000; ++i) {
    repeated += "a1";
  }
  const std::string blanks(200000, ' ');
  const std::string digits(100000, '7');
  std::string marks;
  for (int i = 0; i < 100000; ++i) {
    marks += " *";
  }
  const std::vector<NumberedCase> headings = {
      {"1 INT. X 1" + marks, "1", "INT", "X"},
      {"1 INT. X" + marks, "1", "INT", "X" + marks},
      {"1 INT. " + repeated + "-", "1", "INT", repeated + "-"},
      {"1 INT. " + repeated, "1", "INT", repeated},
      {"1 INT. x" + blanks + "y", "1", "INT", "x" + blanks + "y"},
      {digits + "abc INT. X", digits + "abc", "INT", "X"},
  };
  for (const NumberedCase& c : headings) {
    const auto heading = match_numbered_heading(c.line);
    ASSERT_TRUE(heading.has_value());
    EXPECT_EQ(heading->scene_number, c.scene_number);
    EXPECT_EQ(heading->location, c.location);
  }
  const std::string unnumbered_line = "INT -- a" + blanks + "b";
  const auto unnumbered = match_unnumbered_heading(unnumbered_line);
  ASSERT_TRUE(unnumbered.has_value());
  EXPECT_EQ(unnumbered->location, "a" + blanks + "b");
  // The slash that spoils the number comes after 100000 digits and three letters, so the refusal
  // depends on the far end of the run.
  EXPECT_FALSE(match_numbered_heading(digits + "abc/ INT. X").has_value());
  // A single small letter at the very end breaks the rule on capitals, so the line cannot be
  // judged before its last character.
  const std::string capitals_line = "INT. " + std::string(200000, 'X') + "a";
  EXPECT_FALSE(match_conventional_heading(capitals_line).has_value());
  // A valid number of the form AB7-C, with both the digits and the letters after the hyphen
  // stretched to 100000.
  const std::string prefix_line = "AB" + digits + "-" + std::string(100000, 'C') + " INT. X";
  ASSERT_TRUE(match_numbered_heading(prefix_line).has_value());
}

// Lines handed over from elsewhere than the script reader may hold bytes that are no UTF-8: each
// such byte is a character of no class, whether the matcher reads forwards or backwards.
TEST(HeadingMatch, BytesThatAreNoUtf8AreCharactersOfNoClass) {
  const std::vector<NumberedCase> numbered = {
      {"12 INT. ROOM \x80\x80"
       "12",
       "12", "INT",
       "ROOM \x80\x80"
       "12"},
      {"12 INT. \xe3\x80 12", "12", "INT", "\xe3\x80"},
      {"12 INT. \xe4\xb8\x80\x80", "12", "INT", "\xe4\xb8\x80\x80"},
  };
  for (const NumberedCase& c : numbered) {
    const auto heading = match_numbered_heading(c.line);
    ASSERT_TRUE(heading.has_value()) << c.line;
    EXPECT_EQ(heading->location, c.location);
  }
  EXPECT_FALSE(match_numbered_heading("1\xcc INT. X").has_value());
  // The cut-off character before the dashes stays in the location and does not stop DAY from being
  // removed.
  const auto unnumbered = match_unnumbered_heading("INT -- X \xf0\x9f -- DAY");
  ASSERT_TRUE(unnumbered.has_value());
  EXPECT_EQ(unnumbered->location, "X \xf0\x9f");
}

// --- The matchers against the patterns themselves, run by PCRE2 -----------------------------

// The patterns' classes as the matching rules define them, spelt so that PCRE2 cannot read them
// otherwise: white space includes U+0085, and word characters are letters, numbers and "_".
std::string with_pinned_classes(std::string pattern) {
  const std::vector<std::pair<std::string, std::string>> replacements = {
      {R"(\s)", R"([\s\x{85}])"}, {R"(\w)", R"([\p{L}\p{N}_])"}, {R"(\d)", R"(\p{Nd})"}};
  std::string result;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    bool replaced = false;
    for (const auto& [from, to] : replacements) {
      if (pattern.compare(i, from.size(), from) == 0) {
        result += to;
        // The escape is two characters long; this steps over the first and the loop's own
        // increment over the second.
        i += from.size() - 1;
        replaced = true;
        break;
      }
    }
    if (!replaced) {
      result += pattern[i];
    }
  }
  return result;
}

// One compiled pattern with the buffer for its match results. The object owns both from
// construction to destruction, and `match` may be called again and again, each call overwriting
// the buffer after the earlier groups were copied out as strings.
class Reference {
 public:
  explicit Reference(const char* pattern) {
    const std::string pinned = with_pinned_classes(pattern);
    std::unique_ptr<pcre2_compile_context, decltype(&pcre2_compile_context_free)> context(
        pcre2_compile_context_create(nullptr), pcre2_compile_context_free);
    // PCRE2's default newline is set when the library is built. Fixing it to the line feed gives
    // "." and "$" the same meaning with every build; a carriage return is then an ordinary
    // character.
    pcre2_set_newline(context.get(), PCRE2_NEWLINE_LF);
    int error = 0;
    PCRE2_SIZE offset = 0;
    code_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pinned.c_str()), pinned.size(),
                          PCRE2_UTF | PCRE2_UCP | PCRE2_CASELESS, &error, &offset, context.get());
    if (code_ == nullptr) {
      // A constructor that throws runs no destructor, but nothing is left to free here: `code_` is
      // null, `data_` is not yet made and the context has its own owner.
      throw std::runtime_error("pattern does not compile: " + pinned);
    }
    // Sized from the pattern, so there is room for all its groups and pcre2_match does not return
    // 0, its sign for a buffer too small.
    data_ = pcre2_match_data_create_from_pattern(code_, nullptr);
  }
  ~Reference() {
    pcre2_match_data_free(data_);
    pcre2_code_free(code_);
  }
  // A copy would hold the same two pointers, and the second destructor would free them again.
  Reference(const Reference&) = delete;
  Reference& operator=(const Reference&) = delete;

  // The groups of a match at the start of the text, or nothing.
  std::optional<std::vector<std::string>> match(std::string_view text) const {
    // No option anchors the match, so a pattern needs its own "^" to hold it to the start of the
    // text.
    const int rc = pcre2_match(code_, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0, 0,
                               data_, nullptr);
    if (rc == PCRE2_ERROR_NOMATCH) {
      return std::nullopt;
    }
    // PCRE2_UTF makes the library check the text, and a line that is not valid UTF-8 ends here
    // with an error. That is why broken bytes are tested by hand above and the generator's pieces
    // are whole characters.
    if (rc < 0) {
      throw std::runtime_error("PCRE2 failed with " + std::to_string(rc));
    }
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data_);
    std::vector<std::string> groups;
    // `rc` is one more than the highest group that took part, so optional groups at the end are
    // missing from the result instead of empty. Callers must check the size before they read such
    // a group.
    for (int i = 0; i < rc; ++i) {
      groups.emplace_back(text.substr(ovector[2 * i], ovector[2 * i + 1] - ovector[2 * i]));
    }
    return groups;
  }

 private:
  pcre2_code* code_ = nullptr;
  // Written by `match` although that method is const, so one Reference must not serve two threads
  // at once.
  pcre2_match_data* data_ = nullptr;
};

// The result is dereferenced unchecked. The trim pattern fits any text with no line feed in it,
// even an empty one, and the generator's pieces contain no line feed.
std::string reference_trim(const Reference& trim, std::string_view text) {
  return (*trim.match(text))[1];
}

// Lines shaped like headings, and then damaged, from pieces that meet at the patterns' decision
// points: digits of two scripts, part markers, dots, type words, dashes, times of day, counts and
// every kind of blank, along with characters whose class or case is easy to get wrong.
class LineGenerator {
 public:
  explicit LineGenerator(unsigned seed) : random_(seed) {}

  std::string next() {
    std::vector<std::string> line;
    // Four shapes of heading and one of bare words, equally likely. The pieces stay separate until
    // the end so that `damage` can strike one of them. Braced lists are evaluated from left to
    // right, which fixes the order of the random draws and lets a seed give the same lines on each
    // run.
    switch (below(5)) {
      case 0:
        // The number has to stay at index 1, where the margin copy below looks for it.
        line = {pick(kBlanks),    pick(kNumbers), pick(kSpaces),
                pick(kTypeWords), maybe("."),     pick(kSpaces)};
        add_words(line);
        if (below(2) == 0) {
          line.push_back(pick(kSpaces));
          // The number at the start again, as the right margin prints it, or another.
          line.push_back(below(2) == 0 ? line[1] + maybe(".") : pick(kNumbers));
          if (below(3) == 0) {
            line.push_back(pick(kRevisionMarks));
          }
        }
        break;
      case 1:
        line = {pick(kBlanks), pick(kTypeWords), pick(kSpaces), pick(kDashes), pick(kSpaces)};
        add_words(line);
        if (below(2) == 0) {
          line.insert(line.end(), {pick(kSpaces), pick(kDashes), pick(kSpaces), pick(kTimes)});
        }
        if (below(2) == 0) {
          line.insert(line.end(), {maybe(" "), pick(kCounts)});
        }
        break;
      case 2:  // capitals, as screenwriting programs set headings
        line = {pick(kBlanks), pick(kTypeWords), pick(kAfterType)};
        add_words(line);
        break;
      case 3: {  // a number at both ends, with or without a type word or an omitted form
        // Drawn once and kept, because both ends of the line need the same number.
        const std::string number = pick(kNumbers);
        line = {pick(kBlanks), number, pick(kSpaces)};
        if (below(2) == 0) {
          line.push_back(pick(kOmittedForms));
        }
        add_words(line);
        line.insert(line.end(), {pick(kSpaces), maybe(".") + number, maybe(pick(kRevisionMarks))});
        break;
      }
      default:
        // No word in kWords is a type word, so these lines mostly test refusals, though "12
        // KITCHEN 12" can still come out as a typeless heading.
        line = {pick(kBlanks)};
        add_words(line);
    }
    line.push_back(maybe(pick(kSpaces)));
    // Comes after the margin copy was made, so a blow to one of the two numbers leaves a pair that
    // no longer agrees.
    damage(line);
    std::string text;
    for (const std::string& piece : line) {
      text += piece;
    }
    return text;
  }

 private:
  using Pieces = std::vector<std::string>;
  // A repeated entry raises its odds: the empty piece comes up two times in seven. U+0085 is here
  // because the pinned classes count it as white space.
  inline static const Pieces kBlanks = {"", "", " ", "\t", "\f", "\u00a0", "\u0085"};
  inline static const Pieces kSpaces = {" ", " ", "  ", "\t", "\u00a0", "\u0085", "\u3000"};
  inline static const Pieces kNumbers = {
      "12",    "012",      "1",        "7A",      "12pt1/2", "12Apt1/2",  "\u0661\u0662",
      "12.1",  "12_3",     "12a",      "12.",     "12PT1/2", "12pt1/",    "12-A",
      "A12",   "12.pt1/2", "12\u00b2", "3\u0301", "101",     "42ND",      "A1",
      "AA7",   "B12pt1/2", "12-A",     "12-AB",   "a12",     "ABC1",      "12-a",
      "A",     "12-A1",    "9.",       "12A.",    "63-64",   "2-4",       "I-1-A",
      "III-4", "IIII-1",   "I-A",      "12-34A",  "12..",    "AB-12pt1/2"};
  // U+0130 and U+0131, the dotted capital and the dotless small i, do not fold to a plain i
  // outside Turkish rules, so those two entries look like INT without being it.
  inline static const Pieces kTypeWords = {
      "INT",      "EXT",  "INT./EXT", "EXT./INT", "OMITTED",       "int",       "Ext",
      "omitted",  "INT.", "I/E",      "INT/EXT",  "INTERIOR",      "\u0130NT",  "\u0131nt",
      "EST",      "I/E",  "EXT/INT",  "est",      "I/EX",          "ESTATE",    "I./E",
      "INT.-EXT", "i./e", "INT.-",    "OMIT",     "SCENE OMITTED", "INT./EXTRA"};
  inline static const Pieces kOmittedForms = {"OMITTED",
                                              "OMIT",
                                              "omit",
                                              "SCENE OMITTED",
                                              "Scene\tDeleted",
                                              "***SCENE DELETED***",
                                              "*** SCENE DELETED ***",
                                              "SCENE  OMITTED.",
                                              "OMITTEDX",
                                              "CONTINUED:",
                                              "(CONTINUED)",
                                              "Continued",
                                              "SCENE"};
  // The empty piece lets the next word run straight on from the type word, as in INTKITCHEN.
  inline static const Pieces kAfterType = {".", ". ", " ", "\t", "", "./", ".\u3000"};
  inline static const Pieces kDashes = {"-", "-", "--", "--", "---", "\u2014"};
  inline static const Pieces kTimes = {
      "DAY",  "day",        "NIGHT",   "MORNING", "DUSK",   "du\u017f\u212a",
      "DAWN", "CONTINUOUS", "OMITTED", "DAYTIME", "SUNSET", "later"};
  // Beside well-formed counts stand an empty one, one with a letter and one left open, which must
  // not be cut off as counts.
  inline static const Pieces kCounts = {"(2)", "(12)", "()", "(\u0661)", "(x)", "(2"};
  inline static const Pieces kRevisionMarks = {"*", "   *", " **", "\t* *", " *x", "\u00a0*"};
  // Several entries test the edges of the classes. U+00B2 and U+216B are numbers, hence word
  // characters, but not decimal digits. U+0301 and U+203F are neither letters nor numbers, so the
  // pinned classes leave them out. U+01C5 is a titlecase letter, neither capital nor small.
  inline static const Pieces kWords = {
      "KITCHEN",   "ROOM",    "101",         "12",       "A12",      "1.5",
      "42ND",      "pt1/2",   "-",           "--",       ".",        "/",
      "é",         "\u00b2",  "\u216b",      "\u0301",   "\u203f",   "\u00df",
      "x1",        "a",       "DAY",         "(2)",      "1/2",      "A12",
      "12-A",      "AB7",     "\u01c5",      "\u00c9",   "*",        "McDONALD'S",
      "MacARTHUR", "O'Brien", "(Flashback)", "(cont'd)", "later",    "DeSOTO(night)",
      "Kitchen",   "(x",      ")",           "(",        "KITCHEN)", "STRA\u00dfE",
      "9.",        "63-64"};

  // Gives 0 to n - 1. `n` must be at least 1, since 0 - 1 would wrap round to the largest size.
  // The standard leaves the distribution's method open, so the same seed may give other lines
  // under another standard library.
  std::size_t below(std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_);
  }
  const std::string& pick(const Pieces& pieces) { return pieces[below(pieces.size())]; }
  std::string maybe(const std::string& piece) { return below(2) == 0 ? piece : ""; }

  void add_words(std::vector<std::string>& line) {
    const std::size_t count = below(4);
    for (std::size_t i = 0; i < count; ++i) {
      // Words after the first get a blank before them. The first gets one in a third of cases,
      // since the caller has often just added one, and otherwise it joins whatever stands there.
      if (i > 0 || below(3) == 0) {
        line.push_back(pick(kSpaces));
      }
      line.push_back(pick(kWords));
    }
  }

  // Drops, doubles or swaps a piece now and then.
  void damage(std::vector<std::string>& line) {
    // Two lines in three stay whole. The check for an empty line protects `below`, which cannot
    // draw from nothing.
    if (below(3) != 0 || line.empty()) {
      return;
    }
    const std::size_t at = below(line.size());
    switch (below(3)) {
      case 0:
        line.erase(line.begin() + static_cast<std::ptrdiff_t>(at));
        break;
      case 1:
        // The inserted value is an element of the same vector; the standard library allows this
        // for a single-element insert.
        line.insert(line.begin() + static_cast<std::ptrdiff_t>(at), line[at]);
        break;
      default:
        line[at] = pick(kWords);
    }
  }

  // Each draw moves this state on, so a new piece or a further draw anywhere in the class changes
  // the lines that follow for the same seed, and with them the number of matches counted below.
  std::mt19937 random_;
};

constexpr int kGeneratedLines = 100000;

// Stops at the first line that fails, so one difference does not fill the log with thousands. An
// ASSERT inside `check` leaves only that call; the loop ends through HasFailure, which also sees
// failures from earlier in the same test.
template <typename Check>
void for_generated_lines(unsigned seed, Check check) {
  LineGenerator generator(seed);
  for (int i = 0; i < kGeneratedLines; ++i) {
    const std::string line = generator.next();
    SCOPED_TRACE(testing::Message() << "line: [" << line << "]");
    check(line);
    if (testing::Test::HasFailure()) {
      return;
    }
  }
}

// The matcher and the pattern take the same generated lines, and `same_groups` compares what
// they read of them.
template <typename Match, typename SameGroups>
void expect_pattern_agrees(const std::string& pattern_text, unsigned seed, int least_matches,
                           Match match, SameGroups same_groups) {
  const Reference pattern(pattern_text.c_str());
  int matches = 0;
  for_generated_lines(seed, [&](const std::string& line) {
    const auto expected = pattern.match(line);
    const auto actual = match(line);
    // Both sides must agree on whether there is a match before the groups are read, so one check
    // on `expected` covers both dereferences below.
    ASSERT_EQ(actual.has_value(), expected.has_value());
    if (expected) {
      ++matches;
      same_groups(*actual, *expected);
    }
  });
  // Guards against a comparison of little but refusals. With 100000 lines, a floor of
  // kGeneratedLines / 20 asks for more than 5000 matches. After an early stop the count is low
  // too, so a second failure here can simply follow from the first.
  EXPECT_GT(matches, least_matches);
}

using Groups = std::vector<std::string>;

TEST(HeadingMatchAgainstPatterns, NumberedHeading) {
  const Reference trim(R"(^\s*+(.*?)\s*$)");
  // The matcher is wrapped in a lambda because its second parameter has a default, which is lost
  // when a function is passed by its address. The pattern's location group may include blanks at
  // its ends, so it is trimmed before the comparison. The margin number is the last group and is
  // absent when the line has no copy, hence the check of the size.
  expect_pattern_agrees(
      patterns::numbered_heading(), 1, kGeneratedLines / 20,
      [](const std::string& line) { return match_numbered_heading(line); },
      [&](const NumberedHeading& actual, const Groups& expected) {
        EXPECT_EQ(actual.scene_number, expected[2]);
        EXPECT_EQ(actual.type_word, expected[3]);
        EXPECT_EQ(actual.location, reference_trim(trim, expected[4]));
        EXPECT_EQ(actual.margin_number, expected.size() > 5 ? expected[5] : "");
      });
}

// A typeless match requires the margin copy, so group 4 can be read without a check of the size.
// The location is compared exactly as the pattern captures it.
TEST(HeadingMatchAgainstPatterns, TypelessHeading) {
  expect_pattern_agrees(patterns::typeless_heading(), 4, kGeneratedLines / 50,
                        match_typeless_heading,
                        [](const NumberedHeading& actual, const Groups& expected) {
                          EXPECT_EQ(actual.scene_number, expected[2]);
                          EXPECT_EQ(actual.location, expected[3]);
                          EXPECT_EQ(actual.margin_number, expected[4]);
                        });
}

TEST(HeadingMatchAgainstPatterns, UnnumberedHeading) {
  const Reference trim(R"(^\s*+(.*?)\s*$)");
  // Finishes in the reference what the pattern's group leaves: a location that trims to "KITCHEN
  // --" loses the dashes and is trimmed again to "KITCHEN". This runs once, as a second step after
  // the match.
  const Reference final_dashes(R"(^(.*?)\s*--\s*$)");
  expect_pattern_agrees(patterns::unnumbered_heading(), 2, kGeneratedLines / 20,
                        match_unnumbered_heading,
                        [&](const UnnumberedHeading& actual, const Groups& expected) {
                          EXPECT_EQ(actual.type_word, expected[2]);
                          std::string location = reference_trim(trim, expected[3]);
                          if (const auto cut = final_dashes.match(location)) {
                            location = reference_trim(trim, (*cut)[1]);
                          }
                          EXPECT_EQ(actual.location, location);
                        });
}

// The location is compared untrimmed, so matcher and pattern must also agree on which blanks at
// its ends belong to it. The seed differs from those of the other three tests, which gives this
// one lines of its own.
TEST(HeadingMatchAgainstPatterns, ConventionalHeading) {
  expect_pattern_agrees(patterns::conventional_heading(), 3, kGeneratedLines / 50,
                        match_conventional_heading,
                        [](const UnnumberedHeading& actual, const Groups& expected) {
                          EXPECT_EQ(actual.type_word, expected[2]);
                          EXPECT_EQ(actual.location, expected[3]);
                        });
}

}  // namespace
}  // namespace tavrin
