#include "engine/analysis/time_of_day.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "engine/text/ascii_text.h"
#include "engine/text/unicode_text.h"
#include "tavrin/scene_facts.h"

namespace tavrin {
namespace {

constexpr std::size_t npos = std::string_view::npos;

// Words that name a time of day by themselves, and the light they name.
struct TimeWord {
  std::string_view word;
  DayOrNight light;
};
constexpr std::array<TimeWord, 17> kTimeWords = {{{"DAY", DayOrNight::day},
                                                  {"MORNING", DayOrNight::day},
                                                  {"AFTERNOON", DayOrNight::day},
                                                  {"NOON", DayOrNight::day},
                                                  {"MIDDAY", DayOrNight::day},
                                                  {"DAYTIME", DayOrNight::day},
                                                  {"NIGHT", DayOrNight::night},
                                                  {"EVENING", DayOrNight::night},
                                                  {"MIDNIGHT", DayOrNight::night},
                                                  {"NIGHTTIME", DayOrNight::night},
                                                  {"DAWN", DayOrNight::dawn_or_dusk},
                                                  {"DUSK", DayOrNight::dawn_or_dusk},
                                                  {"SUNRISE", DayOrNight::dawn_or_dusk},
                                                  {"SUNSET", DayOrNight::dawn_or_dusk},
                                                  {"TWILIGHT", DayOrNight::dawn_or_dusk},
                                                  {"DAYBREAK", DayOrNight::dawn_or_dusk},
                                                  {"NIGHTFALL", DayOrNight::dawn_or_dusk}}};
// Words that name one after a word before them, all of the light between day and night: MAGIC
// HOUR, FIRST LIGHT.
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kTimePairs = {
    {{"MAGIC", "HOUR"},
     {"GOLDEN", "HOUR"},
     {"BLUE", "HOUR"},
     {"FIRST", "LIGHT"},
     {"LAST", "LIGHT"}}};
// Words that may stand beside a time word: EARLY MORNING, LATER THAT NIGHT, THE NEXT DAY.
constexpr std::array<std::string_view, 17> kTimeModifiers = {
    "EARLY", "LATE", "PRE",  "MID",  "MAGIC", "GOLDEN", "BLUE",       "FIRST",     "LAST",
    "THE",   "NEXT", "THAT", "THIS", "SAME",  "LATER",  "CONTINUOUS", "CONTINUING"};
// Words of a time that goes on from the scene before, and words that may stand beside them:
// MOMENTS LATER, SAME TIME, A FEW MINUTES LATER.
constexpr std::array<std::string_view, 4> kContinuingWords = {"CONTINUOUS", "CONTINUING", "SAME",
                                                              "LATER"};
constexpr std::array<std::string_view, 12> kContinuingModifiers = {
    "A",      "FEW",     "MOMENT",  "MOMENTS", "MINUTE",  "MINUTES",
    "SECOND", "SECONDS", "INSTANT", "TIME",    "SHORTLY", "MUCH"};
// At most this many words stand before LATER in a time that goes on: THREE WEEKS LATER.
constexpr std::size_t kWordsBeforeLater = 3;

template <std::size_t N>
bool is_one_of(std::string_view word, const std::array<std::string_view, N>& words) {
  return std::any_of(words.begin(), words.end(),
                     [word](std::string_view listed) { return equals_caseless(word, listed); });
}

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

// The byte length of the dash that stands at i: a hyphen, an en dash or an em dash; 0 for none.
std::size_t dash_length(std::string_view text, std::size_t i) {
  if (text[i] == '-') {
    return 1;
  }
  const std::string_view rest = text.substr(i);
  return rest.starts_with("\u2013") || rest.starts_with("\u2014") ? 3 : 0;
}

struct Range {
  std::size_t begin = 0, end = 0;
};

// The dashes that separate the parts of a location: an en or em dash, two hyphens or more, or a
// hyphen with a blank beside it. The hyphen of LAY-BY or PRE-DAWN separates nothing.
std::vector<Range> separators_of(std::string_view text) {
  std::vector<Range> separators;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t end = i;
    bool long_dash = false;
    while (end < text.size() && dash_length(text, end) > 0) {
      long_dash = long_dash || dash_length(text, end) > 1;
      end += dash_length(text, end);
    }
    if (end == i) {
      ++i;
      continue;
    }
    const bool blank_beside =
        (i > 0 && is_blank(text[i - 1])) || (end < text.size() && is_blank(text[end]));
    if (long_dash || end - i >= 2 || blank_beside) {
      separators.push_back({i, end});
    }
    i = end;
  }
  return separators;
}

// Where the bracket group that ends the text begins ("(1979)", "[NIGHT]"), or npos.
std::size_t closing_group_start(std::string_view text) {
  if (text.empty() || (text.back() != ')' && text.back() != ']')) {
    return npos;
  }
  return text.rfind(text.back() == ')' ? '(' : '[');
}

// The text within the brackets when the whole text is one bracket group; otherwise the text.
std::string_view without_enclosing_brackets(std::string_view text) {
  return closing_group_start(text) == 0 ? unicode::trim(text.substr(1, text.size() - 2)) : text;
}

// Calls each(word) for the words of a phrase, in order: runs of letters, digits and apostrophes.
template <typename Each>
void for_each_word(std::string_view text, const Each& each) {
  const auto in_word = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           c == '\'' || (static_cast<unsigned char>(c) & 0x80) != 0;
  };
  for (std::size_t i = 0; i < text.size();) {
    if (!in_word(text[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && in_word(text[end])) {
      ++end;
    }
    each(text.substr(i, end - i));
    i = end;
  }
}

// The light that the word names, with the word before it (empty for the first); none for a word
// of no time.
DayOrNight light_of_word(std::string_view before, std::string_view word) {
  for (const TimeWord& time : kTimeWords) {
    if (equals_caseless(word, time.word)) {
      return time.light;
    }
  }
  const bool pair = std::any_of(kTimePairs.begin(), kTimePairs.end(), [&](const auto& p) {
    return equals_caseless(before, p.first) && equals_caseless(word, p.second);
  });
  return pair ? DayOrNight::dawn_or_dusk : DayOrNight::none;
}

enum class TimeKind { none, given, continuing };

// What the phrase says of the time of day; brackets after it ("NIGHT (1979)") say nothing.
TimeKind time_kind(std::string_view phrase) {
  std::string_view core = without_enclosing_brackets(unicode::trim(phrase));
  for (std::size_t group = closing_group_start(core); group != npos && group > 0;
       group = closing_group_start(core)) {
    core = unicode::trim(core.substr(0, group));
  }
  bool time_word = false, only_time_words = true;
  bool continuing_word = false, only_continuing_words = true;
  std::size_t count = 0;
  std::string_view before;
  for_each_word(core, [&](std::string_view word) {
    const bool is_time = light_of_word(before, word) != DayOrNight::none;
    time_word = time_word || is_time;
    only_time_words =
        only_time_words && (is_time || is_one_of(word, kTimeModifiers) || is_ascii_digits(word));
    const bool is_continuing = is_one_of(word, kContinuingWords);
    continuing_word = continuing_word || is_continuing;
    only_continuing_words =
        only_continuing_words && (is_continuing || is_one_of(word, kContinuingModifiers));
    before = word;
    ++count;
  });
  if (count == 0) {
    return TimeKind::none;
  }
  if (time_word && only_time_words) {
    return TimeKind::given;
  }
  const bool ends_later = equals_caseless(before, "LATER") && count <= kWordsBeforeLater + 1;
  return (continuing_word && only_continuing_words) || ends_later ? TimeKind::continuing
                                                                  : TimeKind::none;
}

SetAndTime split_at(std::string_view set, std::string_view time, TimeKind kind) {
  return {unicode::trim(set), without_enclosing_brackets(unicode::trim(time)),
          kind == TimeKind::continuing};
}

// The location split at the first of its parts after a dash that opens a time of day.
std::optional<SetAndTime> split_at_dash(std::string_view location) {
  const std::vector<Range> separators = separators_of(location);
  for (std::size_t k = 0; k < separators.size(); ++k) {
    const std::size_t begin = separators[k].end;
    const std::size_t end = k + 1 < separators.size() ? separators[k + 1].begin : location.size();
    const TimeKind kind = time_kind(location.substr(begin, end - begin));
    const std::string_view set = location.substr(0, separators[k].begin);
    if (kind == TimeKind::none || unicode::trim(set).empty()) {
      continue;
    }
    // A time that goes on and a time given after it, as in "CONTINUOUS - NIGHT", give a time.
    bool given_later = false;
    for (std::size_t later = k + 1; later < separators.size(); ++later) {
      const std::size_t later_end =
          later + 1 < separators.size() ? separators[later + 1].begin : location.size();
      given_later = given_later || time_kind(location.substr(separators[later].end,
                                                             later_end - separators[later].end)) ==
                                       TimeKind::given;
    }
    return split_at(set, location.substr(begin), given_later ? TimeKind::given : kind);
  }
  return std::nullopt;
}

// "KITCHEN [NIGHT]", "KITCHEN (DAY)".
std::optional<SetAndTime> split_at_brackets(std::string_view location) {
  const std::size_t group = closing_group_start(location);
  if (group == npos || group == 0) {
    return std::nullopt;
  }
  const std::string_view time = location.substr(group);
  const TimeKind kind = time_kind(time);
  if (kind == TimeKind::none) {
    return std::nullopt;
  }
  std::string_view set = unicode::trim(location.substr(0, group));
  const std::vector<Range> separators = separators_of(set);
  if (!separators.empty() && separators.back().end == set.size()) {
    set = set.substr(0, separators.back().begin);
  }
  return split_at(set, time, kind);
}

}  // namespace

DayOrNight day_or_night(std::string_view time_of_day) {
  DayOrNight light = DayOrNight::none;
  std::string_view before;
  for_each_word(time_of_day, [&](std::string_view word) {
    if (light == DayOrNight::none) {
      light = light_of_word(before, word);
    }
    before = word;
  });
  return light;
}

SetAndTime set_and_time(std::string_view location, std::string_view after_location) {
  location = unicode::trim(location);
  if (const auto split = split_at_dash(location)) {
    return *split;
  }
  if (const auto split = split_at_brackets(location)) {
    return *split;
  }
  std::string_view after = unicode::trim(after_location);
  const std::vector<Range> separators = separators_of(after);
  if (!separators.empty() && separators.front().begin == 0) {
    after = unicode::trim(after.substr(separators.front().end));
  }
  if (const TimeKind kind = time_kind(after); kind != TimeKind::none && !location.empty()) {
    return split_at(location, after, kind);
  }
  return {location, {}, false};
}

}  // namespace tavrin
