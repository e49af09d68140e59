#include "engine/script/scene_number_grammar.h"

namespace tavrin {
namespace {

// The capitals of an inserted scene before its digits (A12, AA7), and of an episode before a
// hyphen (I-1-A, III-4).
constexpr std::size_t kMostPrefixCapitals = 2, kMostEpisodeCapitals = 3;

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

// Digits, a hyphen and either capital letters or digits: 12-A, or a range of scenes, 63-64.
bool is_hyphenated_number(const DecodedLine& line, std::size_t begin, std::size_t end) {
  const std::size_t hyphen = line.skip_digits(begin);
  if (hyphen == begin || !line.is(hyphen, '-') || hyphen + 1 >= end) {
    return false;
  }
  if (line.skip_digits(hyphen + 1) == end) {
    return true;
  }
  for (std::size_t i = hyphen + 1; i < end; ++i) {
    if (!line.is_capital(i)) {
      return false;
    }
  }
  return true;
}

// A scene number without capitals before its digits.
bool is_digits_first(const DecodedLine& line, std::size_t begin, std::size_t end) {
  return is_digits_first_number(line, begin, end) || is_hyphenated_number(line, begin, end);
}

// How many of the capital letters A to Z, up to `most`, stand from begin on.
std::size_t capitals_at(const DecodedLine& line, std::size_t begin, std::size_t end,
                        std::size_t most) {
  std::size_t count = 0;
  while (begin + count < end && count < most && line.is_capital(begin + count)) {
    ++count;
  }
  return count;
}

}  // namespace

bool is_scene_number(std::string_view token) {
  const DecodedLine chars(token);
  return is_scene_number(chars, 0, chars.size());
}

bool is_scene_number(const DecodedLine& line, std::size_t begin, std::size_t end) {
  const std::size_t episode = capitals_at(line, begin, end, kMostEpisodeCapitals);
  if (episode > 0 && line.is(begin + episode, '-')) {
    return is_digits_first(line, begin + episode + 1, end);
  }
  return is_digits_first(line, begin + std::min(episode, kMostPrefixCapitals), end);
}

std::size_t printed_scene_number_end(const DecodedLine& line, std::size_t begin, std::size_t end) {
  if (is_scene_number(line, begin, end)) {
    return end;
  }
  return end > begin && line.is(end - 1, '.') && is_scene_number(line, begin, end - 1)
             ? end - 1
             : DecodedLine::npos;
}

bool is_printed_scene_number(std::string_view token) {
  const DecodedLine chars(token);
  return printed_scene_number_end(chars, 0, chars.size()) != DecodedLine::npos;
}

}  // namespace tavrin
