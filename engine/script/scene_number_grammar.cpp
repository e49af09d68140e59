#include "engine/script/scene_number_grammar.h"

namespace tavrin {
namespace {

// Start of the part marker ("pt", digits, "/", digits) that ends the range, or end when the range
// does not end with one. Only one place can qualify: the digits before the slash run back to "pt".
std::size_t part_marker_start(const DecodedLine& line, std::size_t begin, std::size_t end) {
  const std::size_t denominator = line.digits_before(end, begin);
  if (denominator == end || denominator == begin || !line.is(denominator - 1, '/')) {
    return end;
  }
  const std::size_t slash = denominator - 1;
  const std::size_t numerator = line.digits_before(slash, begin);
  if (numerator == slash) {
    return end;
  }
  const std::size_t marker = line.literal_start(numerator, "pt");
  return marker == DecodedLine::npos || marker < begin ? end : marker;
}

// Where the last character of a range that is no word character stands.
class NonWordIndex {
 public:
  NonWordIndex(const DecodedLine& line, std::size_t begin, std::size_t end) {
    for (std::size_t i = end; i > begin;) {
      i = line.previous(i);
      if (!line.is_word(i)) {
        last_ = i;
        return;
      }
    }
  }
  // Whether every character from i up to the end of the range is a word character.
  bool all_word_from(std::size_t i) const { return last_ == DecodedLine::npos || last_ < i; }
  // Whether i holds the only non-word character from i up to the end of the range.
  bool only_non_word_at(std::size_t i) const { return last_ == i; }

 private:
  std::size_t last_ = DecodedLine::npos;  // npos when every character is a word character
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
  return line.is(digits_end, '.') && digits_end + 1 < end && non_word.only_non_word_at(digits_end);
}

// Digits, then a suffix of word characters, a part marker or both, or nothing.
bool is_digits_first_number(const DecodedLine& line, std::size_t begin, std::size_t end) {
  const std::size_t core_end = part_marker_start(line, begin, end);
  const NonWordIndex non_word(line, begin, core_end);
  return is_plain_scene_number(line, begin, line.skip_digits(begin), core_end, non_word);
}

// Digits, a hyphen and capital letters: 12-A.
bool is_hyphen_lettered_number(const DecodedLine& line, std::size_t begin, std::size_t end) {
  const std::size_t hyphen = line.skip_digits(begin);
  if (hyphen == begin || !line.is(hyphen, '-') || hyphen + 1 >= end) {
    return false;
  }
  for (std::size_t i = hyphen + 1; i < end; ++i) {
    if (!line.is_capital(i)) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool is_scene_number(std::string_view token) {
  const DecodedLine chars(token);
  return is_scene_number(chars, 0, chars.size());
}

bool is_scene_number(const DecodedLine& line, std::size_t begin, std::size_t end) {
  std::size_t digits = begin;
  while (digits < end && digits - begin < 2 && line.is_capital(digits)) {
    ++digits;
  }
  return is_digits_first_number(line, digits, end) || is_hyphen_lettered_number(line, digits, end);
}

std::size_t scene_number_tail(const DecodedLine& line, std::size_t begin, std::size_t end) {
  if (is_scene_number(line, begin, end)) {
    return begin;
  }
  const std::size_t marker = part_marker_start(line, begin, end);
  const NonWordIndex non_word(line, begin, marker);
  std::size_t digits_end = begin;
  for (std::size_t i = begin; i < marker; i = line.next(i)) {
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
  return line.digits_before(end);
}

}  // namespace tavrin
