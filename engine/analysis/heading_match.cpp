#include "engine/analysis/heading_match.h"

#include <algorithm>
#include <array>

#include "engine/script/scene_number_grammar.h"
#include "engine/script/type_words.h"
#include "engine/text/ascii_text.h"
#include "engine/text/decoded_line.h"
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
// have the shape of a scene number, and where the type word must start.
struct NumberedLine {
  std::string_view number;
  std::size_t type;
};
std::optional<NumberedLine> numbered_line(const DecodedLine& line) {
  const std::size_t begin = line.skip_spaces(0);
  if (!may_open_numbered_heading(line.slice(begin, line.size()))) {
    return std::nullopt;  // as most lines of action and dialogue are
  }
  const std::size_t end = line.find_space(begin);
  if (end == line.size() || !is_scene_number(line, begin, end)) {
    return std::nullopt;
  }
  return NumberedLine{line.slice(begin, end), line.skip_spaces(end)};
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

// Where the revision marks at the end of the text before `end` begin, with the white space before
// them: runs of asterisks, each after optional white space. `end` when there are none.
std::size_t revision_marks_start(const DecodedLine& line, std::size_t begin, std::size_t end) {
  std::size_t marks = end;
  while (marks > begin && line.is(line.previous(marks), '*')) {
    std::size_t run = marks;
    while (run > begin && line.is(line.previous(run), '*')) {
      run = line.previous(run);
    }
    marks = std::max(line.spaces_before(run), begin);
  }
  return marks;
}

// The numbered heading's location: from begin, as few characters as leave the rest of the line to
// optional white space and an optional right-margin scene number, which revision marks may follow
// ("KITCHEN - DAY   12   *").
std::string_view numbered_location(const DecodedLine& line, std::size_t begin) {
  const std::size_t end = line.spaces_before(line.size());
  if (end <= begin) {
    return {};
  }
  if (const std::size_t number_end = revision_marks_start(line, begin, end);
      number_end < end && number_end > begin) {
    const std::size_t tail =
        scene_number_tail(line, line.non_spaces_before(number_end, begin), number_end);
    if (tail < number_end) {
      return unicode::trim(line.slice(begin, tail));
    }
  }
  const std::size_t last_word = line.non_spaces_before(end, begin);
  return unicode::trim(line.slice(begin, scene_number_tail(line, last_word, end)));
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

template <typename InClass>
bool has_char(std::string_view text, InClass in_class) {
  for (std::size_t i = 0; i < text.size();) {
    const unicode::CodePoint c = unicode::decode(text, i);
    if (in_class(c.value)) {
      return true;
    }
    i += c.length;
  }
  return false;
}

bool has_letter(std::string_view text) {
  return has_char(text, [](char32_t c) { return unicode::is_letter(c); });
}

bool has_small_letter(std::string_view text) {
  return has_char(text, [](char32_t c) { return unicode::is_small_letter(c); });
}

std::string_view without_final_dashes(std::string_view location) {
  if (location.size() >= 2 && location.substr(location.size() - 2) == "--") {
    return unicode::trim(location.substr(0, location.size() - 2));
  }
  return location;
}

}  // namespace

std::optional<NumberedHeading> match_numbered_heading(std::string_view text) {
  const DecodedLine line(text);
  const auto numbered = numbered_line(line);
  if (!numbered) {
    return std::nullopt;
  }
  const std::size_t type = numbered->type;
  for (const std::string_view word : kNumberedTypeWords) {
    const std::size_t type_end = line.literal_end(type, word);
    if (type_end == DecodedLine::npos) {
      continue;
    }
    const std::size_t blank =
        line.is(type_end, '.') && line.is_space(type_end + 1) ? type_end + 1 : type_end;
    if (line.is_space(blank)) {
      return NumberedHeading{numbered->number, line.slice(type, type_end),
                             numbered_location(line, line.skip_spaces(blank))};
    }
  }
  return std::nullopt;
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
    const std::string_view location = unicode::trim(text.substr(line.next(type_end)));
    if (has_letter(location)) {
      return UnnumberedHeading{line.slice(type, type_end), location};
    }
  }
  return std::nullopt;
}

std::optional<UnnumberedHeading> match_conventional_heading(std::string_view text) {
  auto heading = match_type_word_and_location(text);
  if (heading && has_small_letter(text)) {
    return std::nullopt;
  }
  return heading;
}

// No character past ASCII matches a letter of OMITTED without regard to case.
bool is_omitted_type_word(std::string_view type_word) {
  return equals_caseless(type_word, kOmittedWord);
}

}  // namespace tavrin
