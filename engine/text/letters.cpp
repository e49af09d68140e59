/*
 * Judges the letters of UTF-8 text in one pass, code point by code point. Text without letters,
 * even empty, counts as set in capitals, so has_letter must tell that case apart.
 */
#include "engine/text/letters.h"

#include "engine/text/unicode_text.h"

namespace tavrin {

bool has_letter(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const unicode::CodePoint c = unicode::decode(text, i);
    if (unicode::is_letter(c.value)) {
      return true;
    }
    i += c.length;
  }
  return false;
}

bool is_set_in_capitals(std::string_view text, std::size_t judged_end) {
  bool word_start = true, small_since_capital = false;
  for (std::size_t i = 0; i < text.size();) {
    const unicode::CodePoint c = unicode::decode(text, i);
    const bool judged = i < judged_end;
    i += c.length;
    if (unicode::is_space(c.value)) {
      if (small_since_capital) {
        return false;
      }
      word_start = true;
      continue;
    }
    if (unicode::is_small_letter(c.value)) {
      if (judged && word_start) {
        return false;
      }
      small_since_capital = small_since_capital || judged;
    } else if (unicode::is_letter(c.value)) {
      // A capital clears the small letters before it: in "McC" the c sets the flag and the second
      // C resets it.
      small_since_capital = false;
    }
    word_start = false;
  }
  // No white space follows the last word to trigger the check above.
  return !small_since_capital;
}

}  // namespace tavrin
