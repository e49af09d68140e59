#pragma once

#include <optional>
#include <string_view>

namespace tavrin {

// Heading recognition on one line (no line feed inside). Every matcher gives exactly what the
// heading patterns in heading_patterns.h give under backtracking, case-insensitive, Unicode-aware
// matching anchored at the line start, in time linear in the line's length. They read the line
// where it stands and allocate nothing, however long it is. All views point into the line.

// A numbered heading: "12 INT. KITCHEN - DAY 12".
struct NumberedHeading {
  std::string_view scene_number;
  std::string_view type_word;  // one of the type words or OMITTED, as written
  std::string_view location;   // trimmed; the right-margin scene number is cut off
};
std::optional<NumberedHeading> match_numbered_heading(std::string_view line);

// An unnumbered heading: "INT. KITCHEN - DAY" or "INT -- KITCHEN -- DAY".
struct UnnumberedHeading {
  std::string_view type_word;  // INT, EXT, EST, INT./EXT, EXT./INT, INT/EXT, EXT/INT or I/E
  std::string_view location;   // trimmed
};

// The dash form, "INT -- KITCHEN -- DAY": the location without time of day, count and one final
// "--".
std::optional<UnnumberedHeading> match_unnumbered_heading(std::string_view line);

// The conventional form that screenwriting programs write, "INT. KITCHEN - DAY": the type word
// followed by a dot or a blank, then the rest of the line as location, which must hold a letter,
// and no small letter anywhere in the line.
std::optional<UnnumberedHeading> match_conventional_heading(std::string_view line);
// The same without the rule on small letters, for lines that are headings already.
std::optional<UnnumberedHeading> match_type_word_and_location(std::string_view line);

// Whether a heading's type word is OMITTED, in any case.
bool is_omitted_type_word(std::string_view type_word);

}  // namespace tavrin
