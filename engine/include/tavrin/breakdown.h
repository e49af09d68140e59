#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tavrin/scene_facts.h"

namespace tavrin {

// The columns of a breakdown's CSV, as its header line names them.
inline constexpr std::string_view kBreakdownColumns =
    "Scene,I/E,Set,Time of day,Pages,Eighths,Page,Cast,Omitted,Row";

// A breakdown as CSV by RFC 4180, in UTF-8 with CR LF line ends: the header line, then a line per
// heading with its scene number, I/E (int_ext_of), set, time of day, pages (marked_pages), eighths,
// start page, cast (the names joined by "; "), "yes" when omitted, and the key of its row. A field
// that holds a comma, a quote or a line end is quoted, its quotes doubled; one that a spreadsheet
// would take for a formula (beginning with =, +, -, @ or a tab) gets an apostrophe before it.
std::string breakdown_csv(std::span<const HeadingFacts> headings);

// The header line of breakdown_csv, after "Script," for a table of several scripts' breakdowns.
std::string breakdown_csv_header(bool with_script);
// The lines of breakdown_csv after its header; with a script, it stands first on each line.
std::string breakdown_csv_lines(std::span<const HeadingFacts> headings,
                                std::optional<std::string_view> script = std::nullopt);

// What a breakdown's headings come to: how many there are, omitted ones among them, their length
// together, and how many of the others are set by day, by night, at dawn or dusk, or at no time
// that day_or_night knows.
struct BreakdownTotals {
  std::size_t scenes = 0, omitted = 0;
  int eighths = 0;
  bool estimated = false;  // whether any of the lengths is estimated
  std::size_t day = 0, night = 0, dawn_or_dusk = 0, no_time = 0;
};
BreakdownTotals breakdown_totals(std::span<const HeadingFacts> headings);

// A character of a cast report, with the headings they speak in.
struct CastMember {
  std::string_view name;
  std::vector<std::string_view> scenes;  // the headings' scene numbers, in script order
  int eighths = 0;                       // the length of those scenes together
  bool estimated = false;                // whether any of those lengths is estimated
};

// Each character who speaks in the headings, the one who speaks in the most scenes first, and
// among as many the one who speaks first. The texts view the headings' facts.
std::vector<CastMember> cast_report(std::span<const HeadingFacts> headings);

}  // namespace tavrin
