#include "engine/analysis/scene_facts.h"

#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>

#include "engine/analysis/cast.h"
#include "engine/analysis/eighths.h"
#include "engine/analysis/heading_match.h"
#include "engine/analysis/revision_facts.h"
#include "engine/analysis/scene_parts.h"
#include "engine/analysis/standard_page.h"
#include "engine/analysis/time_of_day.h"

namespace tavrin {
namespace {

// The marked heading of each heading, both in ascending order of line; null where none is.
std::vector<const MarkedHeading*> marks_of(std::span<const SceneHeading> headings,
                                           const std::vector<MarkedHeading>& marks) {
  std::vector<const MarkedHeading*> found;
  auto mark = marks.begin();
  for (const SceneHeading& heading : headings) {
    while (mark != marks.end() && mark->line < heading.line) {
      ++mark;
    }
    found.push_back(mark != marks.end() && mark->line == heading.line ? &*mark : nullptr);
  }
  return found;
}

// The rest of the heading's line after its location, where a heading of the dash form gives its
// time of day.
std::string_view after_location(const SceneHeading& heading) {
  const char* const begin = heading.text.data();
  const char* const end = heading.location.data() + heading.location.size();
  if (heading.location.data() == nullptr || end < begin || end > begin + heading.text.size()) {
    return {};
  }
  return heading.text.substr(static_cast<std::size_t>(end - begin));
}

// The printed or estimated length and page of each heading's scene.
std::vector<PrintedLength> lengths_of(const ScriptText& script,
                                      std::span<const SceneHeading> headings,
                                      std::span<const std::size_t> cues) {
  if (!script.line_positions.empty()) {
    return printed_lengths(script.line_positions, headings, script.page_facts);
  }
  const StandardPages standard = standard_pages(script.text, headings, cues);
  return printed_lengths(standard.places, headings, standard.pages);
}

// The cues and casts of a script that marks none, and the lengths of its scenes: a text's are
// set on standard pages in the same pass over its lines.
std::vector<PrintedLength> found_cues_and_lengths(const ScriptText& script,
                                                  std::span<const SceneHeading> headings,
                                                  FoundCues& found) {
  if (!script.line_positions.empty()) {
    found = find_cues(script.text, headings);
    return lengths_of(script, headings, found.lines);
  }
  StandardPageSetter setter(headings);
  found = find_cues(script.text, headings,
                    [&setter](std::string_view line, bool is_cue) { setter.line(line, is_cue); });
  const StandardPages standard = std::move(setter).pages();
  return printed_lengths(standard.places, headings, standard.pages);
}

// An omitted scene is 0 whatever the script states.
void add_length(SceneFacts& facts, const PrintedLength& length, const MarkedHeading* mark,
                bool printed, bool omitted) {
  const std::optional<int> stated = omitted           ? 0
                                    : mark != nullptr ? eighths_of(mark->length)
                                                      : std::nullopt;
  facts.eighths = stated ? *stated : length.eighths;
  facts.pages = stated && !omitted ? mark->length : written_eighths(facts.eighths);
  const bool stated_page = mark != nullptr && !mark->page.empty();
  facts.page = stated_page ? mark->page : length.page;
  facts.estimated = !printed && (!stated || !stated_page);
}

// Adds a part after the first to its row.
void add_part(SceneFacts& row, const SceneFacts& part) {
  row.eighths += part.eighths;
  row.pages = written_eighths(row.eighths);
  row.estimated = row.estimated || part.estimated;
  for (const std::string& name : part.cast) {
    add_to_cast(row.cast, name);
  }
  add_revisions(row.revisions, part.revisions);
}

// The row of each heading, by its key. Most scripts stand in the order of their rows, so the row
// of the heading before (of which 12A is a part after 12) and the two after it are tried before
// the keys are looked up.
class RowsByKey {
 public:
  explicit RowsByKey(const std::vector<AnalysisRow>& rows) : rows_(rows) {}

  std::size_t row_of(std::string_view key) {
    for (const std::size_t row : {next_ - 1, next_, next_ + 1}) {
      if (row < rows_.size() && rows_[row].scene_number == key) {
        next_ = row + 1;
        return row;
      }
    }
    if (index_.empty()) {
      index_.reserve(rows_.size());
      for (std::size_t i = 0; i < rows_.size(); ++i) {
        index_.emplace(rows_[i].scene_number, i);
      }
    }
    const std::size_t row = index_.at(key);
    next_ = row + 1;
    return row;
  }

 private:
  const std::vector<AnalysisRow>& rows_;
  std::unordered_map<std::string_view, std::size_t> index_;  // made when first needed
  std::size_t next_ = 0;  // after the row last found; next_ - 1 wraps round before the first
};

// The rows of the scene list summed from their parts, as summed_facts sums them, the parts
// coming in script order.
class RowSums {
 public:
  explicit RowSums(std::size_t rows) : rows_(rows), started_(rows, false) {}

  void add(std::size_t row, SceneFacts part) {
    if (started_[row]) {
      add_part(rows_[row], part);
    } else {
      rows_[row] = std::move(part);
      started_[row] = true;
    }
  }

  std::vector<SceneFacts> rows() && { return std::move(rows_); }

 private:
  std::vector<SceneFacts> rows_;
  std::vector<bool> started_;
};

std::size_t row_of(RowsByKey& rows, const SceneHeading& heading, bool has_explicit_numbers) {
  return rows.row_of(row_key(heading.scene_number, has_explicit_numbers));
}

}  // namespace

void for_each_scene_facts(const ScriptText& script, std::span<const SceneHeading> headings,
                          const std::function<void(std::size_t, SceneFacts&&)>& each) {
  const bool marks_cues = !script.cue_lines.empty() || !script.marked_headings.empty();
  FoundCues found;
  std::vector<PrintedLength> lengths;
  if (marks_cues) {
    found.casts = scene_casts(script.text, headings, script.cue_lines);
    lengths = lengths_of(script, headings, script.cue_lines);
  } else {
    lengths = found_cues_and_lengths(script, headings, found);
  }
  std::vector<std::vector<std::string>>& casts = found.casts;
  const std::vector<const MarkedHeading*> marks = marks_of(headings, script.marked_headings);

  std::vector<RevisionFacts> revisions = part_revisions(script, headings);

  std::string_view last_time;  // in the script's text
  for (std::size_t i = 0; i < headings.size(); ++i) {
    SceneFacts scene;
    const SceneHeading& heading = headings[i];
    scene.cast = std::move(casts[i]);
    scene.revisions = std::move(revisions[i]);
    const bool omitted = is_omitted_type_word(heading.type_word);
    add_length(scene, lengths[i], marks[i], !script.line_positions.empty(), omitted);
    if (!omitted) {
      const SetAndTime split = set_and_time(heading.location, after_location(heading));
      scene.set = split.set;
      scene.time_inherited = split.continues;
      if (!split.continues && !split.time_of_day.empty()) {
        last_time = split.time_of_day;
      }
      scene.time_of_day = split.continues ? last_time : split.time_of_day;
    }
    each(i, std::move(scene));
  }
}

std::vector<SceneFacts> scene_facts(const ScriptText& script,
                                    std::span<const SceneHeading> headings) {
  std::vector<SceneFacts> facts;
  facts.reserve(headings.size());
  for_each_scene_facts(script, headings, [&facts](std::size_t, SceneFacts&& scene) {
    facts.push_back(std::move(scene));
  });
  return facts;
}

SceneFacts summed_facts(std::span<const SceneFacts* const> parts) {
  if (parts.empty()) {
    return {};
  }
  SceneFacts row = *parts.front();
  for (const SceneFacts* part : parts.subspan(1)) {
    add_part(row, *part);
  }
  return row;
}

std::string int_ext_of(const HeadingFacts& heading) {
  return heading.omitted || heading.type_word.empty() ? std::string()
                                                      : std::string(heading.type_word) + ".";
}

ScriptFacts script_facts(const ScriptText& script, const HeadingAnalysis& found) {
  const std::vector<AnalysisRow>& rows = found.analysis.rows;
  RowsByKey rows_by_key(rows);
  RowSums sums(rows.size());
  ScriptFacts all;
  all.headings.reserve(found.headings.size());
  for_each_scene_facts(script, found.headings, [&](std::size_t i, SceneFacts&& facts) {
    const SceneHeading& heading = found.headings[i];
    const std::size_t row = row_of(rows_by_key, heading, found.analysis.has_explicit_numbers);
    sums.add(row, facts);
    all.headings.push_back({heading.scene_number, rows[row].scene_number, heading.type_word,
                            is_omitted_type_word(heading.type_word), std::move(facts)});
  });
  all.rows = std::move(sums).rows();
  return all;
}

std::vector<SceneFacts> row_facts(const ScriptText& script, const HeadingAnalysis& found) {
  RowsByKey rows_by_key(found.analysis.rows);
  RowSums sums(found.analysis.rows.size());
  for_each_scene_facts(script, found.headings, [&](std::size_t i, SceneFacts&& facts) {
    sums.add(row_of(rows_by_key, found.headings[i], found.analysis.has_explicit_numbers),
             std::move(facts));
  });
  return std::move(sums).rows();
}

}  // namespace tavrin
