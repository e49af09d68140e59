#include "engine/analysis/cast.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>

#include "engine/script/script_text.h"
#include "engine/text/ascii_text.h"
#include "engine/text/lines.h"
#include "engine/text/unicode_text.h"

namespace tavrin {
namespace {

// Columns from the left margin of action, at ten characters to the inch: cues stand from about
// an inch and a half in (three inches from the page's edge) ...
constexpr int kFirstCueColumn = 14;
// ... to well short of the transitions, four inches in and more.
constexpr int kLastCueColumn = 36;
// The left cue of two side by side stands at least this far in, and the right one this much
// further.
constexpr int kFirstDualCueColumn = 4;
constexpr int kDualCueDistance = 15;
// Blanks that part two runs of text on one line; a name holds single blanks.
constexpr int kGapColumns = 3;
constexpr int kTabColumns = 8;

bool is_blank(char32_t c) {
  return c == ' ' || c == '\t';
}

// The column after a character that starts at `column`.
int column_after(int column, char32_t c) {
  return c == '\t' ? (column / kTabColumns + 1) * kTabColumns : column + 1;
}

// The column of the first character that is neither a blank nor a tab (first_not_blank), which
// only blanks and tabs stand before.
int indentation_of(std::string_view line, std::size_t start) {
  int column = 0;
  for (std::size_t i = 0; i < start; ++i) {
    column = column_after(column, static_cast<char32_t>(line[i]));
  }
  return column;
}

int column_at(std::string_view line, std::size_t offset) {
  int column = 0;
  for (std::size_t i = 0; i < offset && i < line.size();) {
    const unicode::CodePoint c = unicode::decode(line, i);
    column = column_after(column, c.value);
    i += c.length;
  }
  return column;
}

// A run of text on a line and the column where it starts.
struct Run {
  int column = 0;
  std::string_view text;
};

// Calls each(run) for the runs of a line, parted by gaps of blanks, in order, until it answers
// false.
template <typename Each>
void for_each_run(std::string_view line, const Each& each) {
  int column = 0, gap = kGapColumns;
  std::optional<Run> run;
  std::size_t start = 0;
  for (std::size_t i = 0; i < line.size();) {
    const unicode::CodePoint c = unicode::decode(line, i);
    const int next = column_after(column, c.value);
    if (is_blank(c.value)) {
      gap += next - column;
    } else {
      if (gap >= kGapColumns) {
        if (run && !each(*run)) {
          return;
        }
        run = Run{column, {}};
        start = i;
      }
      gap = 0;
      run->text = line.substr(start, i + c.length - start);
    }
    column = next;
    i += c.length;
  }
  if (run) {
    each(*run);
  }
}

// The name of a cue: the text before its first extension, without revision marks after it.
std::string_view character_name(std::string_view cue) {
  std::string_view name = unicode::trim(cue.substr(0, cue.find('(')));
  while (name.ends_with('*')) {
    name = unicode::trim(name.substr(0, name.size() - 1));
  }
  return name;
}

bool has_letter(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const unicode::CodePoint c = unicode::decode(text, i);
    if (unicode::is_letter(c.value)) {
      return true;
    }
    i += c.length;
  }
  return false;
}

// Capitals as a cue sets a name: a letter, and in each word no small letter first or after the
// word's last capital, so that McCLANE and DeSOTO are names and Mara and McCarthy are not.
bool is_set_in_capitals(std::string_view name) {
  if (!has_letter(name)) {
    return false;
  }
  bool word_start = true, small_since_capital = false;
  for (std::size_t i = 0; i < name.size();) {
    const unicode::CodePoint c = unicode::decode(name, i);
    i += c.length;
    if (unicode::is_space(c.value)) {
      if (small_since_capital) {
        return false;
      }
      word_start = true;
      continue;
    }
    if (unicode::is_small_letter(c.value)) {
      if (word_start) {
        return false;
      }
      small_since_capital = true;
    } else if (unicode::is_letter(c.value)) {
      small_since_capital = false;
    }
    word_start = false;
  }
  return !small_since_capital;
}

// A run that may be a cue: a name in capitals with no colon after it, which transitions and
// titles have (CUT TO:, FADE IN:, SUPER:).
bool may_be_cue(const Run& run) {
  return !run.text.ends_with(':') && is_set_in_capitals(character_name(run.text));
}

// Whether the run gives a name.
bool is_named(const Run& run) {
  return has_letter(character_name(run.text));
}

// The first runs of a line that give names; a cue line has one or two, so a third ends the look.
struct NamedRuns {
  std::array<Run, 3> runs;
  std::size_t count = 0;
};

NamedRuns first_named_runs(std::string_view line) {
  NamedRuns named;
  for_each_run(line, [&named](const Run& run) {
    if (is_named(run)) {
      named.runs[named.count++] = run;
    }
    return named.count < named.runs.size();
  });
  return named;
}

// The column where most headings' type words (or, without one, their locations) stand.
int action_margin(std::span<const SceneHeading> headings) {
  std::map<int, std::size_t> counts;
  for (const SceneHeading& heading : headings) {
    const std::string_view words = heading.type_word.empty() ? heading.location : heading.type_word;
    const auto offset = words.data() - heading.text.data();
    if (words.data() != nullptr && offset >= 0 &&
        static_cast<std::size_t>(offset) <= heading.text.size()) {
      ++counts[column_at(heading.text, static_cast<std::size_t>(offset))];
    }
  }
  const auto most =
      std::max_element(counts.begin(), counts.end(),
                       [](const auto& a, const auto& b) { return a.second < b.second; });
  return most == counts.end() ? 0 : most->first;
}

// A line that is a cue when the line below it bears it out.
struct CueCandidate {
  std::size_t line = 0;
  std::optional<int> column;  // a single cue's, from the margin; none for two side by side
  std::array<std::string_view, 2> names;  // the second empty for a single cue
};

// Whether the first word of the text, up to a blank or a bracket, tells in ASCII alone that the
// text is no name in capitals (is_set_in_capitals): a word with a letter, and a small letter first
// or after its last capital. Most lines of dialogue are turned away so, before their runs are
// looked for.
bool first_word_is_no_capitals(std::string_view text) {
  bool letter = false, word_start = true, small_since_capital = false;
  for (const char c : text) {
    if (c == ' ' || c == '\t' || c == '(') {
      break;
    }
    if ((static_cast<unsigned char>(c) & 0x80) != 0) {
      return false;  // for the whole test to tell
    }
    const bool small = c >= 'a' && c <= 'z', capital = c >= 'A' && c <= 'Z';
    if (small && word_start) {
      return true;
    }
    small_since_capital = small || (small_since_capital && !capital);
    letter = letter || small || capital;
    word_start = false;
  }
  return letter && small_since_capital;
}

std::optional<CueCandidate> cue_candidate(std::size_t index, std::string_view line, int margin) {
  const std::size_t start = first_not_blank(line);
  if (start == std::string_view::npos ||
      indentation_of(line, start) < margin + kFirstDualCueColumn) {
    return std::nullopt;  // as action, headings and blank lines are
  }
  // The first run names a character when its first word has a letter, and every cue's first
  // named run must be in capitals.
  if (first_word_is_no_capitals(line.substr(start))) {
    return std::nullopt;
  }
  const NamedRuns named = first_named_runs(line);
  const std::array<Run, 3>& runs = named.runs;
  if (named.count == 1) {
    const int column = runs[0].column - margin;
    if (column >= kFirstCueColumn && column <= kLastCueColumn && may_be_cue(runs[0])) {
      return CueCandidate{index, column, {character_name(runs[0].text), {}}};
    }
  } else if (named.count == 2 && runs[1].column - runs[0].column >= kDualCueDistance &&
             may_be_cue(runs[0]) && may_be_cue(runs[1])) {
    return CueCandidate{
        index, std::nullopt, {character_name(runs[0].text), character_name(runs[1].text)}};
  }
  return std::nullopt;
}

// A speech follows a cue on the next line: indented less than a single cue, but past the margin.
bool speech_follows(const CueCandidate& cue, std::string_view next, int margin) {
  const std::size_t start = first_not_blank(next);
  if (start == std::string_view::npos) {
    return false;
  }
  const int column = indentation_of(next, start) - margin;
  return !cue.column || (column > 0 && column < *cue.column);
}

}  // namespace

std::vector<std::string_view> names_on_cue_line(std::string_view line) {
  std::vector<std::string_view> names;
  for_each_run(line, [&names](const Run& run) {
    if (is_named(run)) {
      names.push_back(character_name(run.text));
    }
    return true;
  });
  return names;
}

void add_to_cast(std::vector<std::string>& cast, std::string_view name) {
  if (std::find(cast.begin(), cast.end(), name) == cast.end()) {
    cast.emplace_back(name);
  }
}

FoundCues find_cues(std::string_view text, std::span<const SceneHeading> headings) {
  return find_cues(text, headings, [](std::string_view, bool) {});
}

FoundCues find_cues(std::string_view text, std::span<const SceneHeading> headings,
                    const std::function<void(std::string_view line, bool is_cue)>& each) {
  const int margin = action_margin(headings);
  std::string_view before;  // the line before this one
  FoundCues found;
  found.casts.resize(headings.size());
  std::optional<CueCandidate> candidate;
  auto heading = headings.begin();
  // The heading whose scene the last cue found speaks in, and the one after it.
  auto owner = headings.end(), next_owner = headings.begin();
  std::size_t index = 0;
  for (const std::string_view line : Lines(text)) {
    const bool cue = candidate && speech_follows(*candidate, line, margin);
    if (index > 0) {
      each(before, cue);
    }
    before = line;
    if (cue) {
      found.lines.push_back(candidate->line);
      for (; next_owner != headings.end() && next_owner->line <= candidate->line; ++next_owner) {
        owner = next_owner;
      }
      if (owner != headings.end()) {
        std::vector<std::string>& cast =
            found.casts[static_cast<std::size_t>(owner - headings.begin())];
        for (const std::string_view name : candidate->names) {
          if (!name.empty()) {
            add_to_cast(cast, name);
          }
        }
      }
    }
    while (heading != headings.end() && heading->line < index) {
      ++heading;
    }
    const bool is_heading = heading != headings.end() && heading->line == index;
    candidate = is_heading ? std::nullopt : cue_candidate(index, line, margin);
    ++index;
  }
  each(before, false);  // the last line, with no speech below it
  return found;
}

std::vector<std::size_t> find_cue_lines(std::string_view text,
                                        std::span<const SceneHeading> headings) {
  return find_cues(text, headings).lines;
}

std::vector<std::vector<std::string>> scene_casts(std::string_view text,
                                                  std::span<const SceneHeading> headings,
                                                  std::span<const std::size_t> cue_lines) {
  std::vector<std::vector<std::string>> casts(headings.size());
  if (headings.empty()) {
    return casts;
  }
  auto cue = cue_lines.begin();
  auto heading = headings.begin();
  std::size_t index = 0;
  for (const std::string_view line : Lines(text)) {
    while (cue != cue_lines.end() && *cue < index) {
      ++cue;
    }
    if (cue == cue_lines.end()) {
      break;
    }
    while (heading + 1 < headings.end() && (heading + 1)->line <= index) {
      ++heading;
    }
    if (*cue == index) {
      if (heading != headings.end() && heading->line <= index) {
        std::vector<std::string>& cast =
            casts[static_cast<std::size_t>(heading - headings.begin())];
        for (const std::string_view name : names_on_cue_line(line)) {
          add_to_cast(cast, name);
        }
      }
    }
    ++index;
  }
  return casts;
}

}  // namespace tavrin
