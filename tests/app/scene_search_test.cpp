/*
 * Pins how text is lowered before a scene search and how one scene row's fields become a single
 * string.
 */
#include "app/scene_search.h"

#include <gtest/gtest.h>

namespace tavrin {
namespace {

TEST(LowerCase, FollowsTheFullUnicodeMapping) {
  const struct {
    const char16_t* text;
    const char16_t* lowered;
  } cases[] = {
      {u"KiTcHeN 12A", u"kitchen 12a"},
      {u"CAF\u00c9", u"caf\u00e9"},
      {u"\u0130STANBUL", u"i\u0307stanbul"},  // dotted capital I lowers to two characters
      {u"\u039f\u0394\u039f\u03a3", u"\u03bf\u03b4\u03bf\u03c2"},  // final sigma
      {u"STRA\u1e9eE", u"stra\u00dfe"},
      {u"", u""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(lower_case(QString::fromUtf16(c.text)), QString::fromUtf16(c.lowered));
  }
}

TEST(SearchableText, JoinsTheFourLoweredTextsWithBlanks) {
  // Empty texts keep their blanks: "3", "", "omitted" and "" give two blanks in the middle and one
  // at the end, and the flag adds nothing.
  EXPECT_EQ(searchable_text({"3", "", "OMITTED", "", true}), "3  omitted ");
  EXPECT_EQ(searchable_text({"12", "INT.", "CAF\xc3\x89", "12, 12A", false}),
            QString::fromUtf16(u"12 int. caf\u00e9 12, 12a"));
}

}  // namespace
}  // namespace tavrin
