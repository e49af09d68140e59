#pragma once

#include <optional>
#include <string_view>

namespace tavrin {

// Heading recognition on one line (no line feed inside). Every matcher gives exactly what the
// heading patterns in heading_patterns.h give under backtracking, case-insensitive, Unicode-aware
// matching anchored at the line start, in time linear in the line's length. They read the line
// where it stands and allocate nothing, however long it is. All views point into the line.

// A numbered heading as the analysis reads it: "12 INT. KITCHEN - DAY 12".
struct NumberedHeading {
  std::string_view scene_number;
  std::string_view type_word;  // INT, EXT, INT./EXT, EXT./INT or OMITTED, as written
  std::string_view location;   // trimmed; the right-margin scene number is cut off
};
std::optional<NumberedHeading> match_numbered_heading(std::string_view line);

// An unnumbered heading as the analysis reads it: "INT -- KITCHEN -- DAY".
struct UnnumberedHeading {
  std::string_view type_word;  // INT, EXT, INT./EXT or EXT./INT, as written
  std::string_view location;   // trimmed, time of day, count and one final "--" cut off
};
std::optional<UnnumberedHeading> match_unnumbered_heading(std::string_view line);

// A heading as the export cuts at it. In numbered scripts: a scene number, white space and
// INT, EXT or OMITTED (possibly the start of a longer word). In unnumbered scripts: the type
// word and a dash separator.
struct ExportHeading {
  std::string_view scene_number;  // empty for unnumbered headings
  std::string_view type_word;     // as written
};
std::optional<ExportHeading> match_export_numbered_heading(std::string_view line);
std::optional<ExportHeading> match_export_unnumbered_heading(std::string_view line);

}  // namespace tavrin
