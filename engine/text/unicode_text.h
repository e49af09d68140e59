#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tavrin/utf8.h"

namespace tavrin::unicode {

// One code point decoded from UTF-8 and the number of bytes it took. Bytes that are not valid
// UTF-8 decode one at a time as U+FFFD, so decoding never stops or reads past the text.
struct CodePoint {
  char32_t value;
  std::size_t length;
};
CodePoint decode_multibyte(std::string_view text, std::size_t offset);
inline CodePoint decode(std::string_view text, std::size_t offset) {
  const auto lead = static_cast<unsigned char>(text[offset]);
  return lead < 0x80 ? CodePoint{lead, 1} : decode_multibyte(text, offset);
}
// The code point that ends at end (end > 0), where decoding from the start of the text would
// have found it.
CodePoint decode_multibyte_before(std::string_view text, std::size_t end);
inline CodePoint decode_before(std::string_view text, std::size_t end) {
  const auto last = static_cast<unsigned char>(text[end - 1]);
  return last < 0x80 ? CodePoint{last, 1} : decode_multibyte_before(text, end);
}

// Byte offset of the first byte that is not part of valid UTF-8 (no overlong forms, surrogates
// or values past U+10FFFF), or nothing when the whole text is valid.
std::optional<std::size_t> find_invalid_utf8(std::string_view text);

// Appends the UTF-8 of the code point, a Unicode scalar value (no surrogate, none past U+10FFFF).
void append_utf8(std::string& text, char32_t c);

// The classes of characters past ASCII; the inline functions below answer ASCII themselves,
// since nearly every character of a script is ASCII.
bool is_non_ascii_space(char32_t c);
bool is_non_ascii_digit(char32_t c);
bool is_non_ascii_word(char32_t c);
int non_ascii_digit_value(char32_t c);
bool is_non_ascii_letter(char32_t c);
bool is_non_ascii_small_letter(char32_t c);

// Unicode White_Space
inline bool is_space(char32_t c) {
  return c < 0x80 ? c == ' ' || (c >= '\t' && c <= '\r') : is_non_ascii_space(c);
}
// General category Nd
inline bool is_digit(char32_t c) {
  return c < 0x80 ? c >= '0' && c <= '9' : is_non_ascii_digit(c);
}
// Letters (L), numbers (N) and the underscore
inline bool is_word(char32_t c) {
  if (c >= 0x80) {
    return is_non_ascii_word(c);
  }
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
// Letters (L)
inline bool is_letter(char32_t c) {
  return c < 0x80 ? (c | 0x20) >= 'a' && (c | 0x20) <= 'z' : is_non_ascii_letter(c);
}
// Lower-case and title-case letters (Ll, Lt): the letters that an all-capitals text has none of
inline bool is_small_letter(char32_t c) {
  return c < 0x80 ? c >= 'a' && c <= 'z' : is_non_ascii_small_letter(c);
}
// Of a character for which is_digit holds
inline int digit_value(char32_t c) {
  return c < 0x80 ? static_cast<int>(c - '0') : non_ascii_digit_value(c);
}

// Number of bytes of the run of decimal digits that starts at offset.
std::size_t digit_run_length(std::string_view text, std::size_t offset);

// Whether c matches the lower-case ASCII letter of a pattern without regard to case, under
// simple Unicode case folding (so U+212A KELVIN SIGN matches "k").
bool matches_letter(char32_t c, char lower_letter);

// The text without white space at either end.
std::string_view trim(std::string_view text);

// The runs of the text between white space, in order.
std::vector<std::string_view> words_of(std::string_view text);

}  // namespace tavrin::unicode
