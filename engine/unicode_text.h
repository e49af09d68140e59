#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace tavrin::unicode {

// One code point decoded from UTF-8 and the number of bytes it took. Bytes that are not valid
// UTF-8 decode one at a time as U+FFFD, so decoding never stops or reads past the text.
struct CodePoint {
  char32_t value;
  std::size_t length;
};
CodePoint decode(std::string_view text, std::size_t offset);

// Byte offset of the first byte that is not part of valid UTF-8 (no overlong forms, surrogates
// or values past U+10FFFF), or nothing when the whole text is valid.
std::optional<std::size_t> find_invalid_utf8(std::string_view text);

bool is_space(char32_t c);    // Unicode White_Space
bool is_digit(char32_t c);    // general category Nd
bool is_word(char32_t c);     // letters (L), numbers (N) and the underscore
int digit_value(char32_t c);  // of a character for which is_digit holds

// Number of bytes of the run of decimal digits that starts at offset.
std::size_t digit_run_length(std::string_view text, std::size_t offset);

// Whether c matches the lower-case ASCII letter of a pattern without regard to case, under
// simple Unicode case folding (so U+212A KELVIN SIGN matches "k").
bool matches_letter(char32_t c, char lower_letter);

// The text without white space at either end.
std::string_view trim(std::string_view text);

}  // namespace tavrin::unicode
