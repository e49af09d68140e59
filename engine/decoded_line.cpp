#include "engine/decoded_line.h"

#include "engine/unicode_text.h"

namespace tavrin {

DecodedLine::DecodedLine(std::string_view text) : text_(text) {
  chars_.reserve(text.size());
  offsets_.reserve(text.size() + 1);
  std::size_t offset = 0;
  while (offset < text.size()) {
    const unicode::CodePoint c = unicode::decode(text, offset);
    chars_.push_back(c.value);
    offsets_.push_back(offset);
    offset += c.length;
  }
  offsets_.push_back(offset);
}

std::string_view DecodedLine::slice(std::size_t begin, std::size_t end) const {
  return text_.substr(offsets_[begin], offsets_[end] - offsets_[begin]);
}

bool DecodedLine::is_space(std::size_t i) const {
  return i < size() && unicode::is_space(chars_[i]);
}

bool DecodedLine::is_digit(std::size_t i) const {
  return i < size() && unicode::is_digit(chars_[i]);
}

bool DecodedLine::is_word(std::size_t i) const {
  return i < size() && unicode::is_word(chars_[i]);
}

std::size_t DecodedLine::skip_spaces(std::size_t i) const {
  while (is_space(i)) {
    ++i;
  }
  return i;
}

std::size_t DecodedLine::skip_digits(std::size_t i) const {
  while (is_digit(i)) {
    ++i;
  }
  return i;
}

std::size_t DecodedLine::find_space(std::size_t i) const {
  while (i < size() && !is_space(i)) {
    ++i;
  }
  return i;
}

std::size_t DecodedLine::spaces_before(std::size_t end) const {
  while (end > 0 && is_space(end - 1)) {
    --end;
  }
  return end;
}

bool DecodedLine::matches_at(std::size_t i, std::string_view literal) const {
  if (i + literal.size() > size()) {
    return false;
  }
  for (const char expected : literal) {
    const char32_t c = chars_[i++];
    const bool letter = expected >= 'a' && expected <= 'z';
    if (letter ? !unicode::matches_letter(c, expected) : c != static_cast<char32_t>(expected)) {
      return false;
    }
  }
  return true;
}

namespace {

// Start of the part marker ("pt", digits, "/", digits) that ends the range, or end when the range
// does not end with one. Only one place can qualify: the digits before the slash run back to "pt".
std::size_t part_marker_start(const DecodedLine& line, std::size_t begin, std::size_t end) {
  std::size_t i = end;
  while (i > begin && line.is_digit(i - 1)) {
    --i;
  }
  if (i == end || i == begin || !line.is(i - 1, U'/')) {
    return end;
  }
  const std::size_t slash = i - 1;
  i = slash;
  while (i > begin && line.is_digit(i - 1)) {
    --i;
  }
  if (i == slash || i < begin + 2 || !line.matches_at(i - 2, "pt")) {
    return end;
  }
  return i - 2;
}

// Where the last character of a range that is no word character stands.
class NonWordIndex {
 public:
  NonWordIndex(const DecodedLine& line, std::size_t begin, std::size_t end) {
    for (std::size_t i = end; i > begin; --i) {
      if (!line.is_word(i - 1)) {
        last_plus_one_ = i;
        return;
      }
    }
  }
  // Whether every character from i up to the end of the range is a word character.
  bool all_word_from(std::size_t i) const { return last_plus_one_ <= i; }
  // Whether i holds the only non-word character from i up to the end of the range.
  bool only_non_word_at(std::size_t i) const { return last_plus_one_ == i + 1; }

 private:
  std::size_t last_plus_one_ = 0;  // its index plus one; 0 when every character is a word one
};

// Digits, then optionally a dot directly after them and word characters, or word characters.
bool is_plain_scene_number(const DecodedLine& line, std::size_t begin, std::size_t digits_end,
                           std::size_t end, const NonWordIndex& non_word) {
  if (digits_end == begin) {
    return false;
  }
  if (digits_end == end || non_word.all_word_from(digits_end)) {
    return true;
  }
  return line.is(digits_end, U'.') && digits_end + 1 < end && non_word.only_non_word_at(digits_end);
}

}  // namespace

bool is_scene_number(const DecodedLine& line, std::size_t begin, std::size_t end) {
  const std::size_t core_end = part_marker_start(line, begin, end);
  const NonWordIndex non_word(line, begin, core_end);
  return is_plain_scene_number(line, begin, line.skip_digits(begin), core_end, non_word);
}

std::size_t scene_number_tail(const DecodedLine& line, std::size_t begin, std::size_t end) {
  const std::size_t marker = part_marker_start(line, begin, end);
  const NonWordIndex non_word(line, begin, marker);
  std::size_t digits_end = begin;
  for (std::size_t i = begin; i < marker; ++i) {
    if (digits_end <= i) {
      digits_end = line.skip_digits(i);
    }
    if (is_plain_scene_number(line, i, digits_end, marker, non_word)) {
      return i;
    }
  }
  if (marker == end) {
    return end;
  }
  // No tail keeps the marker whole; the digits after its slash are a scene number by themselves.
  std::size_t i = end;
  while (line.is_digit(i - 1)) {
    --i;
  }
  return i;
}

}  // namespace tavrin
