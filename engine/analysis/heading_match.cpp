#include "engine/analysis/heading_match.h"

#include <algorithm>
#include <array>

#include "engine/script/scene_number_grammar.h"
#include "engine/script/type_words.h"
#include "engine/text/decoded_line.h"
#include "engine/text/letters.h"
#include "engine/text/unicode_text.h"

namespace tavrin {
namespace {

// In the numbered and the dash form a blank or a dot and a blank must follow the type word, so at
// most one word fits a line, and the words are tried in the order of kTypeWords, the most frequent
// first. In the conventional form a bare dot may follow INT, which would take the start of
// INT./EXT: there a word that begins with another comes before it.
constexpr auto kNumberedTypeWords = numbered_type_words();
constexpr auto kConventionalTypeWords = type_words_longer_first();
constexpr std::array<std::string_view, 10> kTimesOfDay = {
    "day",  "night", "morning", "afternoon",  "evening",
    "dusk", "dawn",  "later",   "continuous", "omitted"};

// A line that opens with a scene number followed by white space: the first token, which must
// have the shape of a scene number (with a dot after it, as Final Draft prints "9."), and where
// the words after it start.
struct NumberedLine {
  std::string_view number;  // without the dot
  std::size_t words;
};
std::optional<NumberedLine> numbered_line(const DecodedLine& line) {
  const std::size_t begin = line.skip_spaces(0);
  if (!may_open_numbered_heading(line.slice(begin, line.size()))) {
    return std::nullopt;  // as most lines of action and dialogue are
  }
  const std::size_t end = line.find_space(begin);
  if (end == line.size()) {
    return std::nullopt;
  }
  const std::size_t number_end = printed_scene_number_end(line, begin, end);
  if (number_end == DecodedLine::npos) {
    return std::nullopt;
  }
  return NumberedLine{line.slice(begin, number_end), line.skip_spaces(end)};
}

// Where "\s+--?\s+" ends when it starts at i (after its last blank, as the greedy match takes all
// of them), or 0 when it does not match there. The blanks after the hyphens start at *blanks.
std::size_t dash_separator_end(const DecodedLine& line, std::size_t i, std::size_t* blanks) {
  if (!line.is_space(i)) {
    return 0;
  }
  std::size_t dash = line.skip_spaces(i);
  if (!line.is(dash, '-')) {
    return 0;
  }
  const std::size_t after = line.is(dash + 1, '-') ? dash + 2 : dash + 1;
  if (!line.is_space(after)) {
    return 0;
  }
  if (blanks != nullptr) {
    *blanks = after;
  }
  return line.skip_spaces(after);
}

// Where the run of white space and asterisks (revision marks) that ends the line begins.
std::size_t revision_marks_start(const DecodedLine& line, std::size_t begin) {
  std::size_t marks = line.size();
  while (marks > begin) {
    const std::size_t before = line.previous(marks);
    if (!line.is(before, '*') && !line.is_space(before)) {
      break;
    }
    marks = before;
  }
  return marks;
}

// The right-margin copy of the line's scene number: the last word from begin on before the
// revision marks, when it is the number as written, with or without a dot after it; and where it
// starts. Empty where the line has none.
struct MarginCopy {
  std::string_view text;
  std::size_t start = 0;
};
MarginCopy margin_copy(const DecodedLine& line, std::size_t begin, std::string_view number) {
  const std::size_t end = revision_marks_start(line, begin);
  const std::size_t start = line.non_spaces_before(end, begin);
  if (start == end || start == 0 || !line.is_space(line.previous(start))) {
    return {};
  }
  const std::string_view word = line.slice(start, end);
  if (word == number ||
      (word.size() == number.size() + 1 && word.starts_with(number) && word.back() == '.')) {
    return {word, start};
  }
  return {};
}

// The numbered heading's location from begin, without its right-margin copy of the number and
// the revision marks after it ("KITCHEN - DAY   12   *"); revision marks without the copy stay.
std::pair<std::string_view, std::string_view> numbered_location(const DecodedLine& line,
                                                                std::size_t begin,
                                                                std::string_view number) {
  const MarginCopy copy = margin_copy(line, begin, number);
  const std::size_t end = copy.text.empty() ? line.size() : copy.start;
  return {unicode::trim(line.slice(begin, std::max(begin, end))), copy.text};
}

bool is_space_or_asterisk(const DecodedLine& line, std::size_t begin, std::size_t end) {
  for (std::size_t i = begin; i < end; i = line.next(i)) {
    if (!line.is(i, '*') && !line.is_space(i)) {
      return false;
    }
  }
  return true;
}

// "12 OMITTED" with nothing after it, "12 OMIT 12", "22 ***SCENE DELETED*** 22": optional
// asterisks, an omitted form with an optional dot, and then nothing but white space, asterisks
// and the right-margin copy of the number.
std::optional<NumberedHeading> omitted_heading(const DecodedLine& line,
                                               const NumberedLine& numbered) {
  std::size_t begin = numbered.words;
  if (line.is(begin, '*')) {
    while (line.is(begin, '*')) {
      ++begin;
    }
    begin = line.skip_spaces(begin);
  }
  for (const std::string_view form : kOmittedForms) {
    const std::size_t end = omitted_form_end(line, begin, form);
    if (end == DecodedLine::npos) {
      continue;
    }
    const std::size_t rest = line.is(end, '.') ? end + 1 : end;
    const MarginCopy copy = margin_copy(line, rest, numbered.number);
    if (is_space_or_asterisk(line, rest, copy.text.empty() ? line.size() : copy.start)) {
      return NumberedHeading{numbered.number, line.slice(begin, end), line.slice(end, end),
                             copy.text, true};
    }
  }
  return std::nullopt;
}

// A range [first, last] of places where the unnumbered heading's location could end.
struct Range {
  std::size_t first, last;
};

// The places from which the rest of the line reads as an optional time of day, an optional count
// and white space, in increasing order. The location ends at the first of them past its start.
std::size_t unnumbered_location_end(const DecodedLine& line, std::size_t min_end) {
  const std::size_t end = line.spaces_before(line.size());
  std::array<Range, 3> ranges{};
  std::size_t count = 0;
  ranges[count++] = {end, line.size()};

  // The count: "(", digits, ")", after optional white space.
  std::size_t before_count = end;
  if (end >= 3 && line.is(end - 1, ')')) {
    const std::size_t digits = line.digits_before(end - 1);
    if (digits < end - 1 && digits > 0 && line.is(digits - 1, '(')) {
      before_count = line.spaces_before(digits - 1);
      ranges[count++] = {before_count, digits - 1};
    }
  }

  // The time of day: a dash separator and one of the words, right before the count (or the end).
  for (const std::string_view word : kTimesOfDay) {
    const std::size_t word_start = line.literal_start(before_count, word);
    if (word_start == DecodedLine::npos) {
      continue;
    }
    const std::size_t dash_end = line.spaces_before(word_start);
    if (dash_end == word_start || dash_end == 0 || !line.is(dash_end - 1, '-')) {
      break;
    }
    const std::size_t dash =
        dash_end >= 2 && line.is(dash_end - 2, '-') ? dash_end - 2 : dash_end - 1;
    const std::size_t blanks = line.spaces_before(dash);
    if (blanks < dash) {
      ranges[count++] = {blanks, line.previous(dash)};
    }
    break;
  }

  std::size_t best = line.size();
  for (std::size_t i = 0; i < count; ++i) {
    const Range& r = ranges[i];
    const std::size_t first = std::max(r.first, min_end);
    if (first <= r.last) {
      best = std::min(best, first);
    }
  }
  return best;
}

std::string_view without_final_dashes(std::string_view location) {
  if (location.size() >= 2 && location.substr(location.size() - 2) == "--") {
    return unicode::trim(location.substr(0, location.size() - 2));
  }
  return location;
}

std::optional<NumberedHeading> typed_heading(const DecodedLine& line,
                                             const NumberedLine& numbered) {
  const std::size_t type = numbered.words;
  for (const std::string_view word : kNumberedTypeWords) {
    const std::size_t type_end = line.literal_end(type, word);
    if (type_end == DecodedLine::npos) {
      continue;
    }
    const std::size_t blank =
        line.is(type_end, '.') && line.is_space(type_end + 1) ? type_end + 1 : type_end;
    if (line.is_space(blank)) {
      const auto [location, copy] =
          numbered_location(line, line.skip_spaces(blank), numbered.number);
      return NumberedHeading{numbered.number, line.slice(type, type_end), location, copy};
    }
  }
  return omitted_heading(line, numbered);
}

std::optional<NumberedHeading> typeless_heading(const DecodedLine& line,
                                                const NumberedLine& numbered) {
  const std::size_t words = numbered.words;
  if (line.literal_end(line.is(words, '(') ? words + 1 : words, "CONTINUED") != DecodedLine::npos) {
    return std::nullopt;
  }
  const MarginCopy copy = margin_copy(line, words, numbered.number);
  if (copy.text.empty()) {
    return std::nullopt;
  }
  const std::string_view location =
      line.slice(words, std::max(words, line.spaces_before(copy.start)));
  if (!has_letter(location)) {
    return std::nullopt;
  }
  return NumberedHeading{numbered.number, {}, location, copy.text};
}

}  // namespace

std::optional<NumberedHeading> match_numbered_heading(std::string_view text,
                                                      bool or_without_type_word) {
  const DecodedLine line(text);
  const auto numbered = numbered_line(line);
  if (!numbered) {
    return std::nullopt;
  }
  auto heading = typed_heading(line, *numbered);
  if (!heading && or_without_type_word) {
    heading = typeless_heading(line, *numbered);
  }
  return heading;
}

std::optional<NumberedHeading> match_typeless_heading(std::string_view text) {
  const DecodedLine line(text);
  const auto numbered = numbered_line(line);
  return numbered ? typeless_heading(line, *numbered) : std::nullopt;
}

std::optional<UnnumberedHeading> match_unnumbered_heading(std::string_view text) {
  const DecodedLine line(text);
  const std::size_t type = line.skip_spaces(0);
  if (!may_open_unnumbered_heading(text.substr(type))) {
    return std::nullopt;
  }
  for (const std::string_view word : kTypeWords) {
    const std::size_t type_end = line.literal_end(type, word);
    if (type_end == DecodedLine::npos) {
      continue;
    }
    std::size_t blanks = 0;
    const std::size_t separator = line.is(type_end, '.') ? type_end + 1 : type_end;
    std::size_t begin = dash_separator_end(line, separator, &blanks);
    if (begin == 0) {
      continue;
    }
    if (begin == line.size()) {
      // The location needs one character: the greedy blanks give back their last one, if they
      // can keep one themselves.
      if (line.next(blanks) == begin) {
        continue;
      }
      return UnnumberedHeading{line.slice(type, type_end), {}};
    }
    const std::size_t end = unnumbered_location_end(line, line.next(begin));
    const std::string_view location = unicode::trim(line.slice(begin, end));
    return UnnumberedHeading{line.slice(type, type_end), without_final_dashes(location)};
  }
  return std::nullopt;
}

std::optional<UnnumberedHeading> match_type_word_and_location(std::string_view text) {
  const DecodedLine line(text);
  const std::size_t type = line.skip_spaces(0);
  if (!may_open_unnumbered_heading(text.substr(type))) {
    return std::nullopt;
  }
  for (const std::string_view word : kConventionalTypeWords) {
    const std::size_t type_end = line.literal_end(type, word);
    if (type_end == DecodedLine::npos || !(line.is(type_end, '.') || line.is_space(type_end))) {
      continue;
    }
    // The longest type word that fits is the heading's: INT./EXT. alone is no INT at "/EXT.".
    const std::string_view location = unicode::trim(text.substr(line.next(type_end)));
    if (!has_letter(location)) {
      return std::nullopt;
    }
    return UnnumberedHeading{line.slice(type, type_end), location};
  }
  return std::nullopt;
}

std::optional<UnnumberedHeading> match_conventional_heading(std::string_view text) {
  auto heading = match_type_word_and_location(text);
  if (heading && !is_set_as_heading(text)) {
    return std::nullopt;
  }
  return heading;
}

bool is_set_as_heading(std::string_view text) {
  const DecodedLine line(text);
  std::size_t parenthesis = text.size();
  if (const std::size_t end = line.spaces_before(text.size()); end > 0 && line.is(end - 1, ')')) {
    for (std::size_t i = end - 1; i > 0;) {
      i = line.previous(i);
      if (line.is(i, '(') || line.is(i, ')')) {
        parenthesis = line.is(i, '(') ? i : parenthesis;
        break;
      }
    }
  }
  return is_set_in_capitals(text, parenthesis);
}

bool is_omitted_type_word(std::string_view type_word) {
  return is_omitted_form(type_word);
}

}  // namespace tavrin
