/*
 * Checks the parsing of a written list of scene numbers and ranges, and the rows of a script that
 * such a list chooses. SelectionForms and BadSelections work on ChosenScenes alone, with no
 * script. The ChosenRows tests go through `chosen`, which writes a script to a temporary folder,
 * opens it as a ScriptSession and asks that session for the rows, while `lacking` runs the same
 * path and returns the reason of the failure.
 */
#include "tavrin/chosen_scenes.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tavrin/engine_error.h"
#include "tavrin/script_session.h"
#include "tests/support/test_files.h"

namespace tavrin {
namespace {

struct SelectionCase {
  const char* name;
  std::string list;
  std::vector<std::string> inside, outside;  // values as leading_number_value gives them
};

class SelectionForms : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(SelectionForms, ContainTheirValuesAndNoOthers) {
  const ChosenScenes selection(GetParam().list);
  for (const std::string& value : GetParam().inside) {
    EXPECT_TRUE(selection.contains(value)) << value;
  }
  for (const std::string& value : GetParam().outside) {
    EXPECT_FALSE(selection.contains(value)) << value;
  }
}

// Both numbers exceed 18446744073709551615, the largest unsigned 64-bit value, and the second is
// the first plus one. As plain text "99..." sorts after "100...", so the range "9-" + k21Digits
// holds k20Digits only where length counts before digits.
const std::string k20Digits = "99999999999999999999";
const std::string k21Digits = "100000000000000000000";

INSTANTIATE_TEST_SUITE_P(
    NumbersAndRanges, SelectionForms,
    ::testing::Values(
        SelectionCase{"Number", "12", {"12"}, {"1", "2", "11", "13", "120", "0"}},
        SelectionCase{"Range", "14-20", {"14", "15", "19", "20"}, {"13", "21", "2", "140", "200"}},
        SelectionCase{"Several", "12,14-20,3", {"3", "12", "14", "20"}, {"4", "13", "21"}},
        SelectionCase{"RangeOfOne", "5-5", {"5"}, {"4", "6"}},
        SelectionCase{"Zero", "0", {"0"}, {"1", "10"}},
        SelectionCase{"LeadingZeros", "012,0009-0011", {"12", "9", "10", "11"}, {"8", "13"}},
        SelectionCase{"RangeBeyond64Bits",
                      "9-" + k21Digits,
                      {"9", "10", "123456789", k20Digits, k21Digits},
                      {"8", "100000000000000000001"}},
        SelectionCase{
            "NumberBeyond64Bits", k20Digits, {k20Digits}, {"99999999999999999998", k21Digits}}),
    [](const ::testing::TestParamInfo<SelectionCase>& info) { return info.param.name; });

class BadSelections : public ::testing::TestWithParam<std::string> {};

// ADD_FAILURE records a failure without throwing, so an accepted list fails here and the other
// parameters still run.
TEST_P(BadSelections, AreRefusedWithTheExpectedForm) {
  try {
    const ChosenScenes selection(GetParam());
    ADD_FAILURE() << "accepted \"" << GetParam() << "\"";
  } catch (const std::invalid_argument& refusal) {
    EXPECT_NE(std::string(refusal.what()).find("such as 12,14-20"), std::string::npos)
        << refusal.what();
  }
}

// Backward ranges are judged by value: "10-9" is refused though "10" sorts before "9" as text, and
// "0012-11" is 12 to 11 once its zeros are dropped. The last entry is 12 in Arabic-Indic digits,
// which a list does not take although a script's own numbers may use them.
INSTANTIATE_TEST_SUITE_P(EmptyNotNumbersAndBackwardRanges, BadSelections,
                         ::testing::Values("", ",", "1,,2", ",1", "1,", "a", "a12", "12A-14", "1-",
                                           "-3", "-", "1-2-3", "5-3", "10-9", "0012-11", " 1", "1 ",
                                           "1, 2", "1 -2", "+1", "12A ", "\u0661\u0662"));

TEST(BadSelections, NameTheFaultyItem) {
  // Returns an empty string when the list is accepted, which matches none of the messages expected
  // below.
  const auto refusal = [](const std::string& list) {
    try {
      // The braces matter: `ChosenScenes(list);` would declare a new variable called `list`
      // instead of parsing the parameter.
      ChosenScenes{list};
    } catch (const std::invalid_argument& refusal) {
      return std::string(refusal.what());
    }
    return std::string();
  };
  EXPECT_EQ(refusal("3,x7"),
            "\"x7\" is neither a scene number nor a range; give scene numbers and ranges such as "
            "12,14-20,5A");
  EXPECT_EQ(refusal("1,8-2"),
            "the range \"8-2\" runs backwards; give scene numbers and ranges such as 12,14-20,5A");
  EXPECT_EQ(refusal("1,,2"),
            "an empty item in \"1,,2\"; give scene numbers and ranges such as 12,14-20,5A");
  EXPECT_EQ(refusal(""), "the list is empty; give scene numbers and ranges such as 12,14-20,5A");
}

// Rows that share leading digits but differ as scenes: 12 and 012 have one value, while 12A,
// 12pt1/2 and 12.1 are parts beside them, and A4 and 4-A stand beside 4. The row in Arabic-Indic
// digits has the value 14.
const std::string kNumberedScript =
    "TITLE\n\n"
    "A4 INT. PORCH A4\n"
    "4 INT. HALL 4\nAction.\n"
    "4-A EXT. YARD 4-A\n"
    "12 INT. KITCHEN 12\nAction.\n"
    "012 INT. ATTIC 012\n"
    "12A EXT. GARDEN 12A\n"
    "13 OMITTED 13\n"
    "12pt1/2 INT. CAR 12pt1/2\n"
    "12.1 INT. CELLAR 12.1\n"
    "\u0661\u0664 INT. ROOF \u0661\u0664\n"
    "100000000000000000000 INT. END\n";

// What the list chooses in the script, or the failure that names what the script lacks.
std::vector<std::string> chosen(const std::string& list, const std::string& script) {
  const test::TemporaryFolder folder("tavrin-selection");
  test::write_file(folder.path() / "Pilot.txt", script);
  return ScriptSession(folder.path() / "Pilot.txt").choose(ChosenScenes(list));
}

std::string lacking(const std::string& list, const std::string& script) {
  try {
    chosen(list, script);
  } catch (const EngineError& failure) {
    return failure.reason();
  }
  return {};
}

// Keys come back as the script writes them, so 12 also gives "012". The list's items set the
// order: "13-14,4" puts 4 last though it stands first in the script. A range that meets no row
// gives an empty result, not a failure.
TEST(ChosenRows, AreTheKeysOfTheListedRowsWhoseValueIsSelectedInTheOrderGiven) {
  EXPECT_EQ(chosen("12", kNumberedScript), (std::vector<std::string>{"12", "012"}));
  EXPECT_EQ(chosen("13-14,4", kNumberedScript),
            (std::vector<std::string>{"13", "\u0661\u0664", "4"}));
  EXPECT_EQ(chosen("99999999999999999999-100000000000000000000", kNumberedScript),
            (std::vector<std::string>{"100000000000000000000"}));
  EXPECT_TRUE(chosen("1-3,5-11,15-99", kNumberedScript).empty());
}

// A number with letters or a part is that scene part alone, beside the rows of plain numbers.
TEST(ChosenRows, ExactNumbersChooseTheirPartAlone) {
  const struct {
    std::string list;
    std::vector<std::string> chosen;
  } cases[] = {
      {"12A", {"12A"}},
      {"A4,4-A", {"A4", "4-A"}},
      {"12pt1/2,12.1", {"12pt1/2", "12.1"}},
      {"12A,12", {"12A", "12", "012"}},
      {"4,A4,4", {"4", "A4"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(chosen(c.list, kNumberedScript), c.chosen) << c.list;
  }
}

// Lone numbers that find no row are named in the order of the list, and case counts: 12a is
// lacking although 12A exists. The range 20-30 finds nothing either and is not named.
TEST(ChosenRows, NumbersThatTheScriptLacksAreNamed) {
  EXPECT_EQ(lacking("12,5B", kNumberedScript), "has no scene 5B");
  EXPECT_EQ(lacking("99,12a,20-30", kNumberedScript), "has no scenes 99, 12a");
  // A line of action is no scene to choose.
  EXPECT_EQ(lacking("12", "3 INT. STATION 3\n12 EXTRAS in period costume cross.\n"),
            "has no scene 12");
  // An episode's scenes and a range of scenes by the digits of their base number.
  EXPECT_EQ(chosen("12", "I-12-A INT. HALL I-12-A\n12-13 OMITTED\nA12 EXT. ROAD A12\n"),
            (std::vector<std::string>{"12", "12-13", "I-12"}));
}

// The three headings get the numbers 1 to 3, so 2-9 ends at 3 and a lone 4 is lacking.
TEST(ChosenRows, FollowTheRunningNumbersInAutoNumbering) {
  const std::string script =
      "INT -- KITCHEN -- DAY\nAction.\nEXT -- GARDEN -- NIGHT\nINT -- HALL -- DAY\n";
  EXPECT_EQ(chosen("2-9", script), (std::vector<std::string>{"2", "3"}));
  EXPECT_EQ(lacking("4,2A", script), "has no scenes 4, 2A");
}

}  // namespace
}  // namespace tavrin
