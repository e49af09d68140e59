#include "engine/analysis/scene_facts.h"

#include <optional>
#include <unordered_map>
#include <utility>

#include "engine/analysis/cast.h"
#include "engine/analysis/eighths.h"
#include "engine/analysis/heading_match.h"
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
  return printed_lengths(standard.positions, headings, standard.pages);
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

}  // namespace

std::vector<SceneFacts> scene_facts(const ScriptText& script,
                                    std::span<const SceneHeading> headings) {
  const std::vector<std::size_t> cues = cue_lines_of(script, headings);
  const std::vector<PrintedLength> lengths = lengths_of(script, headings, cues);
  std::vector<std::vector<std::string>> casts = scene_casts(script.text, headings, cues);
  const std::vector<const MarkedHeading*> marks = marks_of(headings, script.marked_headings);

  std::vector<SceneFacts> facts(headings.size());
  std::string_view last_time;
  for (std::size_t i = 0; i < headings.size(); ++i) {
    SceneFacts& scene = facts[i];
    const SceneHeading& heading = headings[i];
    scene.cast = std::move(casts[i]);
    const bool omitted = is_omitted_type_word(heading.type_word);
    add_length(scene, lengths[i], marks[i], !script.line_positions.empty(), omitted);
    if (omitted) {
      continue;
    }
    const SetAndTime split = set_and_time(heading.location, after_location(heading));
    scene.set = split.set;
    scene.time_inherited = split.continues;
    scene.time_of_day = split.continues ? last_time : split.time_of_day;
    if (!scene.time_of_day.empty()) {
      last_time = scene.time_of_day;
    }
  }
  return facts;
}

SceneFacts summed_facts(std::span<const SceneFacts* const> parts) {
  if (parts.empty()) {
    return {};
  }
  SceneFacts row = *parts.front();
  for (const SceneFacts* part : parts.subspan(1)) {
    row.eighths += part->eighths;
    row.estimated = row.estimated || part->estimated;
    for (const std::string& name : part->cast) {
      add_to_cast(row.cast, name);
    }
  }
  if (parts.size() > 1) {
    row.pages = written_eighths(row.eighths);
  }
  return row;
}

ScriptFacts script_facts(const ScriptText& script, const HeadingAnalysis& found) {
  const std::vector<AnalysisRow>& rows = found.analysis.rows;
  std::unordered_map<std::string_view, std::size_t> row_index;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    row_index.emplace(rows[i].scene_number, i);
  }
  ScriptFacts all;
  std::vector<SceneFacts> facts = scene_facts(script, found.headings);
  std::vector<std::size_t> row_of;
  all.headings.reserve(facts.size());
  row_of.reserve(facts.size());
  for (std::size_t i = 0; i < facts.size(); ++i) {
    const SceneHeading& heading = found.headings[i];
    row_of.push_back(
        row_index.at(row_key(heading.scene_number, found.analysis.has_explicit_numbers)));
    all.headings.push_back({heading.scene_number, rows[row_of.back()].scene_number,
                            heading.type_word, is_omitted_type_word(heading.type_word),
                            std::move(facts[i])});
  }
  std::vector<std::vector<const SceneFacts*>> parts(rows.size());
  for (std::size_t i = 0; i < all.headings.size(); ++i) {
    parts[row_of[i]].push_back(&all.headings[i].facts);
  }
  all.rows.reserve(rows.size());
  for (const std::vector<const SceneFacts*>& row : parts) {
    all.rows.push_back(summed_facts(row));
  }
  return all;
}

}  // namespace tavrin
