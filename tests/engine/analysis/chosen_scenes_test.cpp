#include "tavrin/chosen_scenes.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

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

TEST_P(BadSelections, AreRefusedWithTheExpectedForm) {
  try {
    const ChosenScenes selection(GetParam());
    ADD_FAILURE() << "accepted \"" << GetParam() << "\"";
  } catch (const std::invalid_argument& refusal) {
    EXPECT_NE(std::string(refusal.what()).find("such as 12,14-20"), std::string::npos)
        << refusal.what();
  }
}

INSTANTIATE_TEST_SUITE_P(EmptyNotNumbersAndBackwardRanges, BadSelections,
                         ::testing::Values("", ",", "1,,2", ",1", "1,", "a", "12A", "1-", "-3", "-",
                                           "1-2-3", "5-3", "10-9", "0012-11", " 1", "1 ", "1, 2",
                                           "1 -2", "+1", "1.5", "\u0661\u0662"));

TEST(BadSelections, NameTheFaultyItem) {
  const auto refusal = [](const std::string& list) {
    try {
      ChosenScenes{list};
    } catch (const std::invalid_argument& refusal) {
      return std::string(refusal.what());
    }
    return std::string();
  };
  EXPECT_EQ(refusal("3,x7"),
            "\"x7\" is neither a number nor a range; give scene numbers and ranges such as "
            "12,14-20");
  EXPECT_EQ(refusal("1,8-2"),
            "the range \"8-2\" runs backwards; give scene numbers and ranges such as 12,14-20");
  EXPECT_EQ(refusal("1,,2"),
            "an empty item in \"1,,2\"; give scene numbers and ranges such as 12,14-20");
  EXPECT_EQ(refusal(""), "the list is empty; give scene numbers and ranges such as 12,14-20");
}

const std::string kNumberedScript =
    "TITLE\n\n"
    "4 INT. HALL 4\nAction.\n"
    "12 INT. KITCHEN 12\nAction.\n"
    "012 INT. ATTIC 012\n"
    "12A EXT. GARDEN 12A\n"
    "13 OMITTED 13\n"
    "12pt1/2 INT. CAR 12pt1/2\n"
    "\u0661\u0664 INT. ROOF \u0661\u0664\n"
    "100000000000000000000 INT. END\n";

std::vector<std::string> chosen(const std::string& list, const std::string& script) {
  const test::TemporaryFolder folder("tavrin-selection");
  test::write_file(folder.path() / "Pilot.txt", script);
  return ChosenScenes(list).chosen_rows(ScriptSession(folder.path() / "Pilot.txt").analysis());
}

TEST(ChosenRows, AreTheKeysOfTheListedRowsWhoseValueIsSelected) {
  EXPECT_EQ(chosen("12", kNumberedScript), (std::vector<std::string>{"12", "012"}));
  EXPECT_EQ(chosen("13-14,4", kNumberedScript),
            (std::vector<std::string>{"4", "13", "\u0661\u0664"}));
  EXPECT_EQ(chosen("99999999999999999999-100000000000000000000", kNumberedScript),
            (std::vector<std::string>{"100000000000000000000"}));
  EXPECT_TRUE(chosen("1-3,5-11,15-99", kNumberedScript).empty());
  // A line of action is no scene to choose.
  EXPECT_TRUE(chosen("12", "3 INT. STATION 3\n12 EXTRAS in period costume cross.\n").empty());
  // An episode's scenes and a range of scenes by the digits of their base number.
  EXPECT_EQ(chosen("12", "I-12-A INT. HALL I-12-A\n12-13 OMITTED\nA12 EXT. ROAD A12\n"),
            (std::vector<std::string>{"12", "12-13", "I-12"}));
}

TEST(ChosenRows, FollowTheRunningNumbersInAutoNumbering) {
  const std::string script =
      "INT -- KITCHEN -- DAY\nAction.\nEXT -- GARDEN -- NIGHT\nINT -- HALL -- DAY\n";
  EXPECT_EQ(chosen("2-9", script), (std::vector<std::string>{"2", "3"}));
  EXPECT_TRUE(chosen("4", script).empty());
}

}  // namespace
}  // namespace tavrin
