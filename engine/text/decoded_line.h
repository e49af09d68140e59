#pragma once

#include <cstddef>
#include <string_view>

#include "engine/text/unicode_text.h"

namespace tavrin {

// A line of UTF-8 text read code point by code point, forwards or backwards, without a copy:
// positions are byte offsets at the start of a code point (or the line's size), and each query
// decodes just the code point it asks about. Queries past either end answer false, so scanners
// need no bounds checks.
class DecodedLine {
 public:
  static constexpr std::size_t npos = std::string_view::npos;

  explicit DecodedLine(std::string_view text) : text_(text) {}

  std::size_t size() const { return text_.size(); }
  std::string_view slice(std::size_t begin, std::size_t end) const {
    return text_.substr(begin, end - begin);
  }

  // Where the code point after the one at i starts (i < size()).
  std::size_t next(std::size_t i) const { return i + unicode::decode(text_, i).length; }
  // Where the code point that ends at i starts (i > 0).
  std::size_t previous(std::size_t i) const { return i - unicode::decode_before(text_, i).length; }

  // Whether the ASCII character c stands at i.
  bool is(std::size_t i, char c) const { return i < size() && text_[i] == c; }
  bool is_space(std::size_t i) const { return i < size() && unicode::is_space(at(i)); }
  bool is_digit(std::size_t i) const { return i < size() && unicode::is_digit(at(i)); }
  bool is_word(std::size_t i) const { return i < size() && unicode::is_word(at(i)); }
  // Whether an ASCII character stands at i.
  bool is_ascii(std::size_t i) const { return i < size() && (text_[i] & 0x80) == 0; }
  // Whether one of the capital letters A to Z stands at i: exactly these, whatever the case rules.
  bool is_capital(std::size_t i) const { return i < size() && text_[i] >= 'A' && text_[i] <= 'Z'; }

  // First position at or after i that is not a white-space character (or size()).
  std::size_t skip_spaces(std::size_t i) const {
    // Indentation is mostly plain blanks, which need no decoding.
    while (i < size() && text_[i] == ' ') {
      ++i;
    }
    return skip_while(i, is_space_char);
  }
  // First position at or after i that is not a decimal digit (or size()).
  std::size_t skip_digits(std::size_t i) const { return skip_while(i, is_digit_char); }
  // First position at or after i that is a white-space character (or size()).
  std::size_t find_space(std::size_t i) const { return skip_while(i, is_non_space_char); }

  // Start of the run of white space that ends at end (end itself when there is none).
  std::size_t spaces_before(std::size_t end) const { return run_before(end, 0, is_space_char); }
  // Start of the run of decimal digits that ends at end, going back no further than begin.
  std::size_t digits_before(std::size_t end, std::size_t begin = 0) const {
    return run_before(end, begin, is_digit_char);
  }
  // Start of the run of characters other than white space that ends at end, likewise.
  std::size_t non_spaces_before(std::size_t end, std::size_t begin) const {
    return run_before(end, begin, is_non_space_char);
  }

  // Where the literal of a pattern ends when it stands at i, its letters compared without regard
  // to case; npos when it does not stand there.
  std::size_t literal_end(std::size_t i, std::string_view literal) const;
  // Where the literal starts when it ends at end, compared likewise; npos when it does not.
  std::size_t literal_start(std::size_t end, std::string_view literal) const;

 private:
  static constexpr auto is_space_char = [](char32_t c) { return unicode::is_space(c); };
  static constexpr auto is_digit_char = [](char32_t c) { return unicode::is_digit(c); };
  static constexpr auto is_non_space_char = [](char32_t c) { return !unicode::is_space(c); };

  char32_t at(std::size_t i) const { return unicode::decode(text_, i).value; }

  // First position at or after i whose code point is not in the class (or size()).
  template <typename InClass>
  std::size_t skip_while(std::size_t i, InClass in_class) const {
    const std::string_view text = text_;  // a copy that no call can change, kept in registers
    while (i < text.size()) {
      const unicode::CodePoint c = unicode::decode(text, i);
      if (!in_class(c.value)) {
        break;
      }
      i += c.length;
    }
    return i;
  }

  // Start of the run of code points in the class that ends at end, going back no further than
  // begin.
  template <typename InClass>
  std::size_t run_before(std::size_t end, std::size_t begin, InClass in_class) const {
    const std::string_view text = text_;
    while (end > begin) {
      const unicode::CodePoint c = unicode::decode_before(text, end);
      if (!in_class(c.value)) {
        break;
      }
      end -= c.length;
    }
    return end;
  }

  std::string_view text_;
};

}  // namespace tavrin
