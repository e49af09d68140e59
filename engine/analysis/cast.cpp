#include "engine/analysis/cast.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "engine/script/script_text.h"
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

// The runs of a line, parted by gaps of blanks.
std::vector<Run> runs_of(std::string_view line) {
  std::vector<Run> runs;
  int column = 0, gap = kGapColumns;
  std::size_t start = 0;
  for (std::size_t i = 0; i < line.size();) {
    const unicode::CodePoint c = unicode::decode(line, i);
    const int next = column_after(column, c.value);
    if (is_blank(c.value)) {
      gap += next - column;
    } else {
      if (gap >= kGapColumns) {
        runs.push_back({column, {}});
        start = i;
      }
      gap = 0;
      runs.back().text = line.substr(start, i + c.length - start);
    }
    column = next;
    i += c.length;
  }
  return runs;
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

// The runs of a line that give names.
std::vector<Run> named_runs(std::string_view line) {
  std::vector<Run> runs = runs_of(line);
  std::erase_if(runs, [](const Run& run) { return !has_letter(character_name(run.text)); });
  return runs;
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
};

std::optional<CueCandidate> cue_candidate(std::size_t index, std::string_view line, int margin) {
  const std::size_t start = line.find_first_not_of(" \t");
  if (start == std::string_view::npos || column_at(line, start) < margin + kFirstDualCueColumn) {
    return std::nullopt;  // as action, headings and blank lines are
  }
  const std::vector<Run> runs = named_runs(line);
  if (runs.size() == 1) {
    const int column = runs[0].column - margin;
    if (column >= kFirstCueColumn && column <= kLastCueColumn && may_be_cue(runs[0])) {
      return CueCandidate{index, column};
    }
  } else if (runs.size() == 2 && runs[1].column - runs[0].column >= kDualCueDistance &&
             may_be_cue(runs[0]) && may_be_cue(runs[1])) {
    return CueCandidate{index, std::nullopt};
  }
  return std::nullopt;
}

// A speech follows a cue on the next line: indented less than a single cue, but past the margin.
bool speech_follows(const CueCandidate& cue, std::string_view next, int margin) {
  const std::size_t start = next.find_first_not_of(" \t");
  if (start == std::string_view::npos) {
    return false;
  }
  const int column = column_at(next, start) - margin;
  return !cue.column || (column > 0 && column < *cue.column);
}

}  // namespace

std::vector<std::string_view> names_on_cue_line(std::string_view line) {
  std::vector<std::string_view> names;
  for (const Run& run : named_runs(line)) {
    names.push_back(character_name(run.text));
  }
  return names;
}

std::vector<std::size_t> find_cue_lines(std::string_view text,
                                        std::span<const SceneHeading> headings) {
  const int margin = action_margin(headings);
  std::vector<std::size_t> cues;
  std::optional<CueCandidate> candidate;
  auto heading = headings.begin();
  std::size_t index = 0;
  for (const std::string_view line : Lines(text)) {
    if (candidate && speech_follows(*candidate, line, margin)) {
      cues.push_back(candidate->line);
    }
    while (heading != headings.end() && heading->line < index) {
      ++heading;
    }
    const bool is_heading = heading != headings.end() && heading->line == index;
    candidate = is_heading ? std::nullopt : cue_candidate(index, line, margin);
    ++index;
  }
  return cues;
}

std::vector<std::size_t> cue_lines_of(const ScriptText& script,
                                      std::span<const SceneHeading> headings) {
  const bool marks_cues = !script.cue_lines.empty() || !script.marked_headings.empty();
  return marks_cues ? script.cue_lines : find_cue_lines(script.text, headings);
}

bool is_same_character(std::string_view a, std::string_view b) {
  const auto folded = [](std::string_view name) {
    std::u32string points;
    name = unicode::trim(name);
    for (std::size_t i = 0; i < name.size();) {
      const unicode::CodePoint c = unicode::decode(name, i);
      points.push_back(
          static_cast<char32_t>(u_foldCase(static_cast<UChar32>(c.value), U_FOLD_CASE_DEFAULT)));
      i += c.length;
    }
    return points;
  };
  return folded(a) == folded(b);
}

namespace {

// The end column of a run of text.
int end_of(const Run& run) {
  return run.column + static_cast<int>(unicode::code_point_count(run.text));
}

// The runs of the speech lines from the line after the cue, up to an empty line, a heading or
// another cue, that stand on the cue's side: all of them, or with two cues side by side those
// left or right of the middle between them.
void add_speech(std::vector<LineColumns>& found, const std::vector<std::string_view>& lines,
                std::size_t cue, std::optional<int> split, bool right_side,
                const std::set<std::size_t>& stops) {
  for (std::size_t line = cue + 1; line < lines.size() && !stops.contains(line); ++line) {
    const std::vector<Run> runs = runs_of(lines[line]);
    if (runs.empty()) {
      break;
    }
    for (const Run& run : runs) {
      if (!split || (run.column >= *split) == right_side) {
        found.push_back({line, run.column, end_of(run)});
      }
    }
  }
}

}  // namespace

std::vector<LineColumns> character_lines(std::string_view text,
                                         std::span<const SceneHeading> headings,
                                         std::span<const std::size_t> cue_lines,
                                         std::string_view name) {
  std::vector<std::string_view> lines;
  for (const std::string_view line : Lines(text)) {
    lines.push_back(line);
  }
  std::set<std::size_t> stops(cue_lines.begin(), cue_lines.end());
  for (const SceneHeading& heading : headings) {
    stops.insert(heading.line);
  }
  std::vector<LineColumns> found;
  for (const std::size_t cue : cue_lines) {
    if (cue >= lines.size()) {
      continue;
    }
    const std::vector<Run> runs = named_runs(lines[cue]);
    for (std::size_t side = 0; side < runs.size(); ++side) {
      if (!is_same_character(character_name(runs[side].text), name)) {
        continue;
      }
      found.push_back({cue, runs[side].column, end_of(runs[side])});
      const std::optional<int> split =
          runs.size() == 2 ? std::optional<int>((runs[0].column + runs[1].column) / 2)
                           : std::nullopt;
      add_speech(found, lines, cue, split, side == 1, stops);
    }
  }
  std::sort(found.begin(), found.end(), [](const LineColumns& a, const LineColumns& b) {
    return a.line < b.line || (a.line == b.line && a.first < b.first);
  });
  return found;
}

void add_to_cast(std::vector<std::string>& cast, std::string_view name) {
  if (std::find(cast.begin(), cast.end(), name) == cast.end()) {
    cast.emplace_back(name);
  }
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
