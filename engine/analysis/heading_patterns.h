#pragma once

// The heading patterns as regular expressions, matched case-insensitively from the line start.
// The engine recognises headings with the linear matchers of heading_match.h; these texts are
// the reference those matchers must agree with.

#define TAVRIN_DIGITS_FIRST_NUMBER R"(\d+(?:pt\d+/\d+|\.?\w+pt\d+/\d+|\.?\w+)?)"
#define TAVRIN_SCENE_NUMBER \
  R"((?-i:[A-Z]{1,2})?\d+(?:pt\d+/\d+|\.?\w+pt\d+/\d+|\.?\w+|-(?-i:[A-Z]+))?)"
#define TAVRIN_TYPE_WORDS R"(INT\./EXT|EXT\./INT|INT/EXT|EXT/INT|INT|EXT|EST|I/E)"

namespace tavrin::patterns {

// A scene number: 12, 12A, 12.1, 12pt1/2, A12, AA7, 12-A.
inline constexpr const char* kSceneNumber = TAVRIN_SCENE_NUMBER;

// The right-margin number is a whole last word of any scene-number form, or a tail of the last
// word that begins with a digit (ROOM101 ends with 101); revision marks, runs of asterisks, may
// follow it.
inline constexpr const char* kNumberedHeading =
    R"(^(\s*)()" TAVRIN_SCENE_NUMBER R"()\s+()" TAVRIN_TYPE_WORDS
    R"(|OMITTED)\.?\s+(.*?)\s*(?:(?:(?<=\s))" TAVRIN_SCENE_NUMBER R"(|)" TAVRIN_DIGITS_FIRST_NUMBER
    R"()(?:\s*\*)*\s*)?$)";

inline constexpr const char* kUnnumberedHeading =
    R"(^(\s*)()" TAVRIN_TYPE_WORDS
    R"()\.?\s+--?\s+(.+?)(?:\s+--?\s+(?:DAY|NIGHT|MORNING|AFTERNOON|EVENING|DUSK|DAWN|LATER|CONTINUOUS|OMITTED))?(?:\s*\([\d]+\))?\s*$)";

// A line without small letters whose type word is followed by a dot or a blank and whose
// location holds a letter: INT. KITCHEN - DAY.
inline constexpr const char* kConventionalHeading =
    R"(^(?!.*(?-i:[\p{Ll}\p{Lt}]))(\s*)()" TAVRIN_TYPE_WORDS R"()(?:\.|\s)\s*(?=.*\p{L})(.*?)\s*$)";

}  // namespace tavrin::patterns

#undef TAVRIN_DIGITS_FIRST_NUMBER
#undef TAVRIN_SCENE_NUMBER
#undef TAVRIN_TYPE_WORDS
