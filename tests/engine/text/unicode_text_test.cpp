#include "engine/text/unicode_text.h"

#include <gtest/gtest.h>

#include <string>

namespace tavrin::unicode {
namespace {

// Texts of several lengths around eight bytes, so that multibyte characters straddle the words
// that the count goes by.
TEST(CodePointCount, CountsEveryCharacterOnceWhateverItsLength) {
  const struct {
    std::string text;
    std::size_t count;
  } cases[] = {
      {"", 0},
      {"KITCHEN", 7},
      {"KITCHEN - DAY", 13},
      {"CAF\u00c9", 4},
      {"1234567\u00c9", 8},
      {"123456\u20ac89", 9},
      {"\u0645\u0637\u0628\u062e\u0645\u0637\u0628\u062e\u0645", 9},
      {"\U0001F3AC SCENE \U0001F3AC\U0001F3AC", 10},
      {"\x80\xBF", 0},  // continuation bytes alone count as no character start
  };
  for (const auto& c : cases) {
    EXPECT_EQ(code_point_count(c.text), c.count) << c.text;
  }
}

}  // namespace
}  // namespace tavrin::unicode
