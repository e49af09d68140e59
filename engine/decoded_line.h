#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace tavrin {

// A line decoded into code points, addressed by code point index, with views back into the
// original UTF-8 text. Queries past the end answer false, so scanners need no bounds checks.
class DecodedLine {
 public:
  explicit DecodedLine(std::string_view text);

  std::size_t size() const { return chars_.size(); }
  std::string_view slice(std::size_t begin, std::size_t end) const;

  bool is(std::size_t i, char32_t c) const { return i < size() && chars_[i] == c; }
  bool is_space(std::size_t i) const;
  bool is_digit(std::size_t i) const;
  bool is_word(std::size_t i) const;

  // First index at or after i that is not a white-space character (or size()).
  std::size_t skip_spaces(std::size_t i) const;
  // First index at or after i that is not a decimal digit (or size()).
  std::size_t skip_digits(std::size_t i) const;
  // First index at or after i that is a white-space character (or size()).
  std::size_t find_space(std::size_t i) const;
  // Start of the run of white space that ends at end (end itself when there is none).
  std::size_t spaces_before(std::size_t end) const;

  // Whether the literal of a pattern stands at i, its letters compared without regard to case.
  bool matches_at(std::size_t i, std::string_view literal) const;

 private:
  std::string_view text_;
  std::vector<char32_t> chars_;
  std::vector<std::size_t> offsets_;  // byte offset of each code point, and of the end
};

// Scene-number shapes over a range of code points.
bool is_scene_number(const DecodedLine& line, std::size_t begin, std::size_t end);
// Start of the longest tail of [begin, end) that is a scene number, or end when there is none.
std::size_t scene_number_tail(const DecodedLine& line, std::size_t begin, std::size_t end);

}  // namespace tavrin
