#include "engine/analysis/cast.h"

#include <algorithm>
#include <map>
#include <optional>

#include "engine/analysis/heading_match.h"
#include "engine/script/script_text.h"
#include "engine/text/columns.h"
#include "engine/text/letters.h"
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

bool is_blank(char32_t c) {
  return c == ' ' || c == '\t';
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

// Capitals as a cue sets a name: a letter, and the words set in capitals (McCLANE, DeSOTO).
bool is_set_as_name(std::string_view name) {
  return has_letter(name) && is_set_in_capitals(name);
}

// A run that may be a cue: a name in capitals with no colon after it, which transitions and
// titles have (CUT TO:, FADE IN:, SUPER:), and no heading, wherever it stands.
bool may_be_cue(const Run& run) {
  return !run.text.ends_with(':') && is_set_as_name(character_name(run.text)) &&
         !match_conventional_heading(run.text);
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
