#pragma once

// The heading patterns as regular expressions, matched case-insensitively from the line start.
// The engine recognises headings with the linear matchers of heading_match.h; these texts are
// the reference those matchers must agree with.

#include <string>
#include <string_view>

#include "engine/script/type_words.h"

#define TAVRIN_DIGITS_FIRST_NUMBER R"(\d+(?:pt\d+/\d+|\.?\w+pt\d+/\d+|\.?\w+)?)"
#define TAVRIN_SCENE_NUMBER \
  R"((?-i:[A-Z]{1,2})?\d+(?:pt\d+/\d+|\.?\w+pt\d+/\d+|\.?\w+|-(?-i:[A-Z]+))?)"

namespace tavrin::patterns {

// A scene number: 12, 12A, 12.1, 12pt1/2, A12, AA7, 12-A.
inline constexpr const char* kSceneNumber = TAVRIN_SCENE_NUMBER;

// The type words as alternatives, a word that begins with another before it:
// "INT\./EXT|EXT\./INT|...|INT|EXT|EST|I/E".
inline std::string type_words() {
  std::string alternatives;
  for (const std::string_view word : type_words_longer_first()) {
    alternatives += alternatives.empty() ? "" : "|";
    for (const char c : word) {
      alternatives += c == '.' ? std::string_view(R"(\.)") : std::string_view(&c, 1);
    }
  }
  return alternatives;
}

// The right-margin number is a whole last word of any scene-number form, or a tail of the last
// word that begins with a digit (ROOM101 ends with 101); revision marks, runs of asterisks, may
// follow it.
inline std::string numbered_heading() {
  return R"(^(\s*)()" TAVRIN_SCENE_NUMBER R"()\s+()" + type_words() + "|" +
         std::string(kOmittedWord) +
         R"()\.?\s+(.*?)\s*(?:(?:(?<=\s))" TAVRIN_SCENE_NUMBER R"(|)" TAVRIN_DIGITS_FIRST_NUMBER
         R"()(?:\s*\*)*\s*)?$)";
}

inline std::string unnumbered_heading() {
  return R"(^(\s*)()" + type_words() +
         R"()\.?\s+--?\s+(.+?)(?:\s+--?\s+(?:DAY|NIGHT|MORNING|AFTERNOON|EVENING|DUSK|DAWN|LATER|CONTINUOUS|OMITTED))?(?:\s*\([\d]+\))?\s*$)";
}

// A line without small letters whose type word is followed by a dot or a blank and whose
// location holds a letter: INT. KITCHEN - DAY.
inline std::string conventional_heading() {
  return R"(^(?!.*(?-i:[\p{Ll}\p{Lt}]))(\s*)()" + type_words() +
         R"()(?:\.|\s)\s*(?=.*\p{L})(.*?)\s*$)";
}

}  // namespace tavrin::patterns

#undef TAVRIN_DIGITS_FIRST_NUMBER
#undef TAVRIN_SCENE_NUMBER
