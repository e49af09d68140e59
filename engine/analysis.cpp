/*
 * Turns a script's text into the rows of the scene list. analyze_text gathers heading records line
 * by line, groups them under a row key in natural order and makes one row of each group. Numbered
 * headings decide the mode: a single one makes the numbering explicit and leaves unnumbered
 * headings out, and only a text without them has its headings counted.
 */
#include "engine/analysis.h"

#include <algorithm>
#include <string>

#include "engine/heading_match.h"
#include "engine/natural_groups.h"
#include "engine/scene_file_name.h"
#include "engine/scene_number.h"
#include "engine/script_text.h"

namespace tavrin {
namespace {

// The number is a string of its own because counted numbers do not stand in the text. The other
// two are views, so the text has to outlive the records; make_row copies them.
struct HeadingRecord {
  std::string scene_number;
  std::string_view type_word;
  std::string_view location;
};

using Group = KeyedGroup<HeadingRecord>;

std::vector<HeadingRecord> numbered_headings(const Lines& lines) {
  std::vector<HeadingRecord> records;
  for (const std::string_view line : lines) {
    if (const auto heading = match_numbered_heading(line)) {
      records.push_back(
          {std::string(heading->scene_number), heading->type_word, heading->location});
    }
  }
  return records;
}

std::vector<HeadingRecord> unnumbered_headings(const Lines& lines) {
  std::vector<HeadingRecord> records;
  for (const std::string_view line : lines) {
    if (const auto heading = match_unnumbered_heading(line)) {
      // Counts the headings found so far, not lines: the first is "1", and other lines use up no
      // number.
      records.push_back(
          {std::to_string(records.size() + 1), heading->type_word, heading->location});
    }
  }
  return records;
}

// A scene number too long to name a scene file is refused now rather than by the export, which
// would stop at it.
void check_scene_numbers(const std::vector<HeadingRecord>& records) {
  for (const HeadingRecord& record : records) {
    check_scene_number_length(record.scene_number);
  }
}

// Ignores ASCII case: clearing bit 0x20 turns 'm' (0x6D) into 'M' (0x4D) and leaves capitals as
// they are.
bool is_omitted(std::string_view type_word) {
  return std::equal(type_word.begin(), type_word.end(), std::string_view("OMITTED").begin(),
                    std::string_view("OMITTED").end(),
                    [](char a, char b) { return (a & ~0x20) == b; });
}

std::string parts_text(const Group& group) {
  std::string parts;
  for (const HeadingRecord* record : group.items) {
    if (!parts.empty()) {
      parts += ", ";
    }
    parts += record->scene_number;
  }
  return parts;
}

AnalysisRow make_row(const Group& group, bool explicit_numbers) {
  // The first heading speaks for the whole group, so a group that starts with an omitted one
  // becomes an omitted row without parts. A group is never empty here, or front() would be
  // undefined.
  const HeadingRecord& first = *group.items.front();
  if (is_omitted(first.type_word)) {
    return {group.key, "", "OMITTED", "", true};
  }
  const bool show_parts = explicit_numbers && group.items.size() >= 2;
  return {group.key, std::string(first.type_word) + ".", std::string(first.location),
          show_parts ? parts_text(group) : "", false};
}

}  // namespace

ScriptAnalysis analyze_text(std::string_view text) {
  const Lines lines(text);
  ScriptAnalysis analysis;
  std::vector<HeadingRecord> records = numbered_headings(lines);
  analysis.has_explicit_numbers = !records.empty();
  check_scene_numbers(records);
  if (!analysis.has_explicit_numbers) {
    records = unnumbered_headings(lines);
  }
  const bool by_base_number = analysis.has_explicit_numbers;
  // Explicit numbers that share a base_number fall into one row; counted numbers are all
  // different, so each heading keeps its own.
  const auto row_key = [by_base_number](const HeadingRecord& record) {
    return by_base_number ? base_number(record.scene_number) : record.scene_number;
  };
  // The groups point to their records, so records must stay unchanged until the rows are made.
  const std::vector<Group> groups = group_in_natural_order(records, row_key);
  analysis.rows.reserve(groups.size());
  for (const Group& group : groups) {
    analysis.rows.push_back(make_row(group, analysis.has_explicit_numbers));
  }
  return analysis;
}

ScriptAnalysis analyze_file(const std::filesystem::path& script) {
  return analyze_text(read_script(script).text);
}

std::string analysis_info_text(std::size_t displayed_rows, std::size_t total_rows,
                               bool has_explicit_numbers) {
  const std::string numbering_info = has_explicit_numbers ? "" : " (auto-numbered)";
  // A search that matches every row reads as the total; 5 rows of 42 give "Search: 5 of 42 shown".
  if (displayed_rows == total_rows) {
    return "Total scenes: " + std::to_string(total_rows) + numbering_info;
  }
  return "Search: " + std::to_string(displayed_rows) + " of " + std::to_string(total_rows) +
         " shown" + numbering_info;
}

}  // namespace tavrin
