#include "engine/heading_match.h"

#include <algorithm>
#include <array>

#include "engine/decoded_line.h"
#include "engine/unicode_text.h"

namespace tavrin {
namespace {

constexpr std::array<std::string_view, 5> kNumberedTypeWords = {"int", "ext", "int./ext",
                                                                "ext./int", "omitted"};
constexpr std::array<std::string_view, 4> kUnnumberedTypeWords = {"int", "ext", "int./ext",
                                                                  "ext./int"};
constexpr std::array<std::string_view, 3> kExportTypeWords = {"int", "ext", "omitted"};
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
  if (!line.is_digit(begin)) {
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

// The numbered heading's location: from begin, as few characters as leave the rest of the line to
// optional white space and an optional right-margin scene number.
std::string_view numbered_location(const DecodedLine& line, std::size_t begin) {
  const std::size_t end = line.spaces_before(line.size());
  if (end <= begin) {
    return {};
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
  for (const std::string_view word : kUnnumberedTypeWords) {
    const std::size_t type_end = line.literal_end(type, word);
    if (type_end == DecodedLine::npos) {
      continue;
    }
    std::size_t blanks = 0;
    std::size_t begin = dash_separator_end(line, type_end, &blanks);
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

std::optional<ExportHeading> match_export_numbered_heading(std::string_view text) {
  const DecodedLine line(text);
  const auto numbered = numbered_line(line);
  if (!numbered) {
    return std::nullopt;
  }
  for (const std::string_view word : kExportTypeWords) {
    const std::size_t type_end = line.literal_end(numbered->type, word);
    if (type_end != DecodedLine::npos) {
      return ExportHeading{numbered->number, line.slice(numbered->type, type_end)};
    }
  }
  return std::nullopt;
}

std::optional<ExportHeading> match_export_unnumbered_heading(std::string_view text) {
  const DecodedLine line(text);
  const std::size_t type = line.skip_spaces(0);
  for (const std::string_view word : kUnnumberedTypeWords) {
    const std::size_t type_end = line.literal_end(type, word);
    if (type_end != DecodedLine::npos && dash_separator_end(line, type_end, nullptr) != 0) {
      return ExportHeading{{}, line.slice(type, type_end)};
    }
  }
  return std::nullopt;
}

}  // namespace tavrin
