/*
 * Checks how scene numbers are ordered, recognised and taken apart. Two orderings are covered: one
 * compares keys built by natural_sort_key, the other, natural_less, walks two texts directly, and
 * the two must agree unless capitals stand before the digits. In both, a run of digits counts by
 * its value, so "012" ties with "12", and the sorts are stable so that ties show as unchanged
 * input order. The remaining tests cover which tokens pass as scene numbers, which part of a
 * number is its base, and what value that base has.
 */
#include "engine/script/scene_number.h"
#include "engine/script/scene_number_grammar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tavrin {
namespace {

// Texts with equal keys, such as "12" and "012", keep the order in which they were passed, so an
// expected list also shows which texts tie.
std::vector<std::string> naturally_sorted(std::vector<std::string> texts) {
  std::stable_sort(texts.begin(), texts.end(), [](const std::string& a, const std::string& b) {
    return natural_sort_key(a) < natural_sort_key(b);
  });
  return texts;
}

TEST(NaturalSortKey, AlternatesTextRunsAndNumbers) {
  // Text stands at the even indexes and numbers at the odd ones, so comparing two keys sets text
  // against text and number against number. A number at either end gets an empty text beside it to
  // keep that alternation.
  EXPECT_EQ(natural_sort_key("12pt1/2").elements,
            (std::vector<std::string>{"", "12", "pt", "1", "/", "2", ""}));
  EXPECT_EQ(natural_sort_key("12A").elements, (std::vector<std::string>{"", "12", "A"}));
  // A superscript two is text, not a digit, so it does not turn 12 into 122.
  EXPECT_EQ(natural_sort_key("12\u00b2").elements, (std::vector<std::string>{"", "12", "\u00b2"}));
  EXPECT_EQ(natural_sort_key("").elements, (std::vector<std::string>{""}));
  EXPECT_EQ(natural_sort_key("scene").elements, (std::vector<std::string>{"scene"}));
  // Arabic-Indic digits count by their value, so these two give the very same key as ASCII "12".
  EXPECT_EQ(natural_sort_key("\u0661\u0662"), natural_sort_key("12"));
  EXPECT_EQ(natural_sort_key("012"), natural_sort_key("12"));
  // Leading zeros go, but a run of zeros keeps one, so the number element is not left empty.
  EXPECT_EQ(natural_sort_key("000").elements, (std::vector<std::string>{"", "0", ""}));
}

TEST(NaturalSortKey, SortsTheWorkedExample) {
  // After an equal 12 the text decides by character: "." before "A" before "a" before "pt". The
  // totals and parts are numbers again, so 12pt2/2 comes before 12pt10/12. "12" precedes "012"
  // because it does so in the input.
  EXPECT_EQ(naturally_sorted({"12pt1/2", "12B", "2", "12A", "12", "10", "1", "012", "12.1",
                              "12Apt1/2", "12a", "9", "12pt2/2", "12pt10/12"}),
            (std::vector<std::string>{"1", "2", "9", "10", "12", "012", "12.1", "12A", "12Apt1/2",
                                      "12B", "12a", "12pt1/2", "12pt2/2", "12pt10/12"}));
}

TEST(NaturalSortKey, OrdersEdgeCases) {
  // The 29 and 30 digit numbers do not fit in 64 bits, and the run of nines is smaller although
  // its first digit is larger, so length has to count before digits. The empty text precedes "0"
  // because its key is a prefix of the other.
  const std::vector<std::pair<std::string, std::string>> ascending = {
      {"2", "10"},
      {"9", "10"},
      {"12pt2/2", "12pt10/12"},
      {"12", "12.1"},
      {"12pt1/2", "12\u00b2"},
      {"", "0"},
      {"123456789012345678901234567890", "123456789012345678901234567891"},
      {"99999999999999999999999999999", "123456789012345678901234567890"},
  };
  for (const auto& [smaller, larger] : ascending) {
    EXPECT_TRUE(natural_sort_key(smaller) < natural_sort_key(larger)) << smaller << " < " << larger;
    // The reverse must fail too, otherwise a comparison that is true both ways would pass.
    EXPECT_FALSE(natural_sort_key(larger) < natural_sort_key(smaller)) << larger;
  }
  // Both input orders are tried: each comes back unchanged, which shows that neither text is
  // smaller than the other.
  EXPECT_EQ(naturally_sorted({"012", "12"}), (std::vector<std::string>{"012", "12"}));
  EXPECT_EQ(naturally_sorted({"12", "012"}), (std::vector<std::string>{"12", "012"}));
  EXPECT_EQ(naturally_sorted({"\u0661\u0662", "11", "13"}),
            (std::vector<std::string>{"11", "\u0661\u0662", "13"}));
}

// Scenes inserted before a scene take one or two capitals before its number and come before it.
TEST(NaturalLess, PutsNumbersWithCapitalsFirstWithinTheirValue) {
  std::vector<std::string> numbers = {"12A", "A",    "12",  "13",   "B12", "A12",
                                      "11",  "AA12", "A13", "12-A", "012", "A012"};
  std::stable_sort(numbers.begin(), numbers.end(), natural_less);
  // Within the value 12 the capitals come first, ordered A, AA, B, then the bare number, then
  // suffixes, "-" before "A". A12 and A012 tie and stay in input order. "A" has no digits to give
  // it a value and ends up last.
  EXPECT_EQ(numbers, (std::vector<std::string>{"11", "A12", "A012", "AA12", "B12", "12", "012",
                                               "12-A", "12A", "A13", "13", "A"}));
  // No pair may be smaller both ways. As a text also meets itself here, this includes that none is
  // less than itself; std::stable_sort needs both.
  for (const std::string& a : numbers) {
    for (const std::string& b : numbers) {
      EXPECT_FALSE(natural_less(a, b) && natural_less(b, a)) << a << " " << b;
    }
  }
}

// Without capitals before the digits, the comparison that walks two texts agrees with the
// comparison of their keys on every pair.
TEST(NaturalSortKey, NaturalLessComparesAsTheKeysDo) {
  // Capitals appear here only after digits, as in "12Apt1/2", since a capital before them is where
  // the two orderings part. Several texts differ just in leading zeros or digit script, such as
  // "1a2" and "1a02", so ties are compared as well.
  const std::vector<std::string> texts = {"",
                                          "0",
                                          "00",
                                          "1",
                                          "9",
                                          "10",
                                          "12",
                                          "012",
                                          "0012",
                                          "12.1",
                                          "12A",
                                          "12a",
                                          "12B",
                                          "12Apt1/2",
                                          "12pt1/2",
                                          "12pt2/2",
                                          "12pt10/12",
                                          "12\u00b2",
                                          "\u0661\u0662",
                                          "\u0661\u0661",
                                          "a",
                                          "a1",
                                          "a!",
                                          "ab",
                                          "1a",
                                          "1a2",
                                          "1a02",
                                          "x\u0660\u0660\u0667y",
                                          "x7y",
                                          "x7z",
                                          "123456789012345678901234567890",
                                          "0123456789012345678901234567891",
                                          "99999999999999999999999999999"};
  for (const std::string& a : texts) {
    for (const std::string& b : texts) {
      EXPECT_EQ(natural_less(a, b), natural_sort_key(a) < natural_sort_key(b))
          << "[" << a << "] < [" << b << "]";
    }
  }
}

// The base keeps leading zeros and the script of its digits, unlike the value tested further down:
// "012A" gives "012" here but "12" there. One or two capitals in front are dropped, while the
// three of "ABC12" are too many, so that text stays whole.
TEST(SceneNumber, BaseNumberIsTheLeadingDigitsAsWritten) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"12", "12"},
      {"12A", "12"},
      {"12.1", "12"},
      {"12pt1/2", "12"},
      {"12Apt1/2", "12"},
      {"123", "123"},
      {"012", "012"},
      {"012A", "012"},
      {"\u0661\u0662a", "\u0661\u0662"},
      {"A12", "12"},
      {"AA7", "7"},
      {"12-A", "12"},
      {"B012pt1/2", "012"},
      // An episode's scene number keeps its episode; a range of scenes numbered as one is whole.
      {"I-1-A", "I-1"},
      {"III-12", "III-12"},
      {"63-64", "63-64"},
      {"A63-64", "63-64"},
      {"I-2-4", "I-2-4"},
      // Only a number that the format gives can lack digits; it is its own base number.
      {"I", "I"},
      {"ABC12", "ABC12"},
      {"", ""},
  };
  for (const auto& [number, base] : cases) {
    EXPECT_EQ(base_number(number), base) << number;
  }
}

TEST(SceneNumber, RecognisesTheFourShapes) {
  // The list holds string literals, so each token is built as a std::string. A part may lack its
  // total ("12pt1"), and "pt" may be in capitals.
  for (const std::string token : {"12",
                                  "012",
                                  "123",
                                  "12pt1/2",
                                  "12PT1/2",
                                  "12A",
                                  "12.1",
                                  "12_3",
                                  "12pt1",
                                  "12Apt1/2",
                                  "12.1pt1/2",
                                  "12A12pt3/4",
                                  "\u0661\u0662",
                                  "12\u00b2",
                                  "1pt2pt3/4",
                                  "A12",
                                  "AA7",
                                  "B12pt1/2",
                                  "A1.5",
                                  "12-A",
                                  "12-AB",
                                  "A12-B",
                                  "\u0661\u0662-A",
                                  "63-64",
                                  "I-1-A",
                                  "III-4",
                                  "AB-12pt1/2",
                                  "I-2-4",
                                  "12-\u0661"}) {
    EXPECT_TRUE(is_scene_number(token)) << token;
  }
  // Many of these sit one step from an accepted token: three capitals in "ABC12" against two in
  // "AA7", four letters in "IIII-1" against three in "III-4", and "12-3-4" against "I-2-4", where
  // letters lead. The capital in front must be a plain one, as the accented one fails.
  for (const std::string token :
       {"",     "12.",    "12A.",      "12/3",     "12pt1/",    "12pt1/2A", "12.pt1/2", "pt1/2",
        "12 A", "12.1.2", "12pt1/2/3", "12\u0301", "12\u203f3", "ABC12",    "a12",      "A",
        "AB",   "12-a",   "12-A1",     "12-",      "12A-B",     "\u00c912", "IIII-1",   "I-A",
        "i-1",  "12-34A", "-12",       "I--1",     "12-3-4"}) {
    EXPECT_FALSE(is_scene_number(token)) << token;
  }
}

// The value comes back as ASCII digits in a string, so its length is not bound by an integer type.
// Without a digit at the very start it is "0", as for "A1".
TEST(SceneNumber, LeadingNumberValueIsExact) {
  EXPECT_EQ(leading_number_value("012A"), "12");
  EXPECT_EQ(leading_number_value("000"), "0");
  EXPECT_EQ(leading_number_value("A1"), "0");
  EXPECT_EQ(leading_number_value("\u0661\u0660\u0660x"), "100");
  EXPECT_EQ(leading_number_value("98765432109876543210987654321"), "98765432109876543210987654321");
  // The value of the base number's digits places a scene, whatever stands before them.
  for (const auto& [number, value] : std::vector<std::pair<std::string, std::string>>{
           {"A12", "12"}, {"I-12-A", "12"}, {"63-64", "63"}, {"012", "12"}, {"I", "0"}}) {
    // Unlike leading_number_value, this looks past what precedes the base digits: "A12" gives 12,
    // not 0. "I-12-A" skips its episode, "63-64" takes the first number of the range, and "I",
    // having no digits, gives 0.
    EXPECT_EQ(base_number_value(number), value) << number;
  }
}

}  // namespace
}  // namespace tavrin
