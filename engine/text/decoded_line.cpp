/*
 * Matches a pattern's literal against a line, forwards from its start or backwards from its end.
 * Each literal character is held against one whole code point, so the position moves by that code
 * point's bytes, not by the literal's length. An empty literal matches anywhere and returns the
 * position given.
 */
#include "engine/text/decoded_line.h"

#include "engine/text/ascii_text.h"
#include "engine/text/unicode_text.h"

namespace tavrin {
namespace {

// Whether c matches a character of a pattern's literal, a letter without regard to case.
bool matches(char32_t c, char expected) {
  const char lower = ascii_lower(expected);
  const bool letter = lower >= 'a' && lower <= 'z';
  return letter ? unicode::matches_letter(c, lower) : c == static_cast<char32_t>(expected);
}

}  // namespace

std::size_t DecodedLine::literal_end(std::size_t i, std::string_view literal) const {
  for (const char expected : literal) {
    if (i >= size()) {
      return npos;
    }
    const unicode::CodePoint c = unicode::decode(text_, i);
    if (!matches(c.value, expected)) {
      return npos;
    }
    i += c.length;
  }
  return i;
}

std::size_t DecodedLine::literal_start(std::size_t end, std::string_view literal) const {
  for (auto expected = literal.rbegin(); expected != literal.rend(); ++expected) {
    if (end == 0) {
      return npos;
    }
    const unicode::CodePoint c = unicode::decode_before(text_, end);
    if (!matches(c.value, *expected)) {
      return npos;
    }
    end -= c.length;
  }
  return end;
}

}  // namespace tavrin
