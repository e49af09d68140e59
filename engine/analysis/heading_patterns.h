#pragma once

// The heading patterns as regular expressions, matched case-insensitively from the line start.
// The engine recognises headings with the linear matchers of heading_match.h; these texts are
// the reference those matchers must agree with.

#include <string>
#include <string_view>

#include "engine/script/type_words.h"

#define TAVRIN_SCENE_NUMBER                                                           \
  R"((?:(?-i:[A-Z]{1,2})?|(?-i:[A-Z]{1,3})-)\d+(?:pt\d+/\d+|\.?\w+pt\d+/\d+|\.?\w+|)" \
  R"(-(?-i:[A-Z]+)|-\d+)?)"
// The right-margin copy of the scene number (group 2), with or without a dot, and the revision
// marks after it.
#define TAVRIN_MARGIN_COPY R"((?<=\s)((?-i:\2)\.?)(?:\s|\*)*)"

namespace tavrin::patterns {

// A scene number: 12, 12A, 12.1, 12pt1/2, A12, AA7, 12-A, 63-64, I-1-A.
inline constexpr const char* kSceneNumber = TAVRIN_SCENE_NUMBER;

// Words as alternatives, their dots escaped and their blanks any white space.
template <typename Words>
std::string alternatives(const Words& words) {
  std::string alternatives;
  for (const std::string_view word : words) {
    alternatives += alternatives.empty() ? "" : "|";
    for (const char c : word) {
      alternatives += c == '.'   ? std::string_view(R"(\.)")
                      : c == ' ' ? std::string_view(R"(\s+)")
                                 : std::string_view(&c, 1);
    }
  }
  return alternatives;
}

// The type words as alternatives, a word that begins with another before it:
// "INT\./EXT|EXT\./INT|...|INT|EXT|EST|I/E".
inline std::string type_words() {
  return alternatives(type_words_longer_first());
}

// The number as written, a dot that may follow it, then either a type word (or OMITTED) and the
// location, or an omitted form with nothing but asterisks around it. The right-margin number is
// a copy of the number, revision marks (runs of asterisks) may follow it. Groups: 2 the number, 3
// the type word or form, 4 the location, 5 the copy.
inline std::string numbered_heading() {
  return R"(^(\s*)()" TAVRIN_SCENE_NUMBER R"()\.?\s+(?|()" + type_words() + "|" +
         std::string(kOmittedWord) +
         R"()\.?\s+(.*?)\s*(?:)" TAVRIN_MARGIN_COPY R"()?$|(?:\*+\s*)?()" +
         alternatives(kOmittedForms) +
         R"()\.?()(?:(?:\s|\*)*)" TAVRIN_MARGIN_COPY R"()?(?:\s|\*)*$))";
}

// The same number at both ends, and between them words with a letter that do not begin with
// CONTINUED. Groups: 2 the number, 3 the words, 4 the copy.
inline std::string typeless_heading() {
  return R"(^(\s*)()" TAVRIN_SCENE_NUMBER
         R"()\.?\s++(?!\(?CONTINUED)(.*?\p{L}.*?)\s*)" TAVRIN_MARGIN_COPY "$";
}

inline std::string unnumbered_heading() {
  return R"(^(\s*)()" + type_words() +
         R"()\.?\s+--?\s+(.+?)(?:\s+--?\s+(?:DAY|NIGHT|MORNING|AFTERNOON|EVENING|DUSK|DAWN|LATER|CONTINUOUS|OMITTED))?(?:\s*\([\d]+\))?\s*$)";
}

// Capitals as headings are set: no small letter at the start of a word, none after the last
// capital (or letter without case) of its word, but for those within a parenthesis at the end.
inline std::string set_as_heading() {
  return R"((?!(?:(?!\([^()]*\)\s*$).)*?(?-i:(?<=^|\s)[\p{Ll}\p{Lt}]|)"
         R"([\p{Ll}\p{Lt}](?!(?:(?!\s).)*?(?![\p{Ll}\p{Lt}])\p{L}))))";
}

// A line set as a heading whose longest type word that fits is followed by a dot or a blank and
// whose location holds a letter: INT. KITCHEN - DAY.
inline std::string conventional_heading() {
  return "^" + set_as_heading() + R"((\s*)(?>()" + type_words() +
         R"()(?:\.|\s))\s*(?=.*\p{L})(.*?)\s*$)";
}

}  // namespace tavrin::patterns

#undef TAVRIN_MARGIN_COPY
#undef TAVRIN_SCENE_NUMBER
