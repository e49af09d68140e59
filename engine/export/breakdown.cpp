// The breakdown as a table that spreadsheets and scheduling programs import, and the report of
// its cast.
#include <algorithm>
#include <string>
#include <unordered_map>

#include "tavrin/breakdown.h"

namespace tavrin {
namespace {

// Ends each row, the last one included, so the header and the lines of several scripts join
// without anything between them.
constexpr std::string_view kLineEnd = "\r\n";
// Holds no comma, so a joined cast needs quotes only when one of its names does.
constexpr std::string_view kCastSeparator = "; ";

bool needs_quotes(std::string_view field) {
  return field.find_first_of(",\"\r\n") != std::string_view::npos;
}

// A field beginning so is a formula to a spreadsheet, which a script from outside must not
// smuggle into one.
bool reads_as_formula(std::string_view field) {
  // The test for empty comes first, since front() needs a character.
  return !field.empty() && std::string_view("=+-@\t").find(field.front()) != std::string_view::npos;
}

// Adds one field, with a comma before it unless it is the row's first. For example, -2, "B"
// becomes "'-2, ""B""": quoted for its comma, led by an apostrophe for its minus, its own quotes
// doubled.
void append_field(std::string& line, std::string_view field, bool first = false) {
  if (!first) {
    line += ',';
  }
  const bool quoted = needs_quotes(field);
  if (quoted) {
    line += '"';
  }
  // The apostrophe goes inside the quotes, where it counts as part of the value.
  if (reads_as_formula(field)) {
    line += '\'';
  }
  for (const char c : field) {
    line += c;
    if (c == '"') {
      line += '"';
    }
  }
  if (quoted) {
    line += '"';
  }
}

std::string joined_cast(const std::vector<std::string>& cast) {
  std::string joined;
  for (const std::string& name : cast) {
    if (!joined.empty()) {
      joined += kCastSeparator;
    }
    joined += name;
  }
  return joined;
}

}  // namespace

std::string breakdown_csv_header(bool with_script) {
  return (with_script ? "Script," : "") + std::string(kBreakdownColumns) + std::string(kLineEnd);
}

// One row for each heading, its fields in the order of kBreakdownColumns, which must change along
// with them. A script given, even an empty one, adds a first column, so the header needs
// with_script then.
std::string breakdown_csv_lines(std::span<const HeadingFacts> headings,
                                std::optional<std::string_view> script) {
  std::string lines;
  for (const HeadingFacts& heading : headings) {
    const SceneFacts& facts = heading.facts;
    if (script) {
      append_field(lines, *script, true);
    }
    append_field(lines, heading.scene_number, !script);
    append_field(lines, int_ext_of(heading));
    append_field(lines, facts.set);
    append_field(lines, facts.time_of_day);
    append_field(lines, marked_pages(facts));
    append_field(lines, std::to_string(facts.eighths));
    append_field(lines, facts.page);
    append_field(lines, joined_cast(facts.cast));
    append_field(lines, heading.omitted ? "yes" : "");
    append_field(lines, heading.row);
    lines += kLineEnd;
  }
  return lines;
}

std::string breakdown_csv(std::span<const HeadingFacts> headings) {
  return breakdown_csv_header(false) + breakdown_csv_lines(headings);
}

// Omitted scenes count in scenes and eighths but in none of the time counts: of ten headings with
// two omitted, eight are sorted by time of day.
BreakdownTotals breakdown_totals(std::span<const HeadingFacts> headings) {
  BreakdownTotals totals;
  for (const HeadingFacts& heading : headings) {
    ++totals.scenes;
    totals.eighths += heading.facts.eighths;
    // One estimated length makes the whole sum an estimate.
    totals.estimated = totals.estimated || has_estimated_length(heading.facts);
    if (heading.omitted) {
      ++totals.omitted;
      continue;
    }
    switch (day_or_night(heading.facts.time_of_day)) {
      case DayOrNight::day:
        ++totals.day;
        break;
      case DayOrNight::night:
        ++totals.night;
        break;
      case DayOrNight::dawn_or_dusk:
        ++totals.dawn_or_dusk;
        break;
      case DayOrNight::none:
        ++totals.no_time;
        break;
    }
  }
  return totals;
}

// The map holds places in the list rather than pointers, which a growing vector would invalidate;
// its keys view the names in headings, which outlive it.
std::vector<CastMember> cast_report(std::span<const HeadingFacts> headings) {
  std::vector<CastMember> cast;
  std::unordered_map<std::string_view, std::size_t> member_of;
  for (const HeadingFacts& heading : headings) {
    for (const std::string& name : heading.facts.cast) {
      // cast.size() is the place a new name is about to take; a known name keeps the place it has.
      const auto [found, added] = member_of.try_emplace(name, cast.size());
      if (added) {
        cast.push_back({name, {}, 0, false});
      }
      CastMember& member = cast[found->second];
      member.scenes.push_back(heading.scene_number);
      member.eighths += heading.facts.eighths;
      member.estimated = member.estimated || has_estimated_length(heading.facts);
    }
  }
  // Most scenes first; stable, so members with equally many stay in the order in which they first
  // appear.
  std::stable_sort(cast.begin(), cast.end(), [](const CastMember& a, const CastMember& b) {
    return a.scenes.size() > b.scenes.size();
  });
  return cast;
}

}  // namespace tavrin
