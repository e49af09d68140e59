#pragma once

#include <optional>
#include <string_view>

namespace tavrin {

// Heading recognition on one line (no line feed inside). Every matcher gives exactly what the
// heading patterns in heading_patterns.h give under backtracking, case-insensitive, Unicode-aware
// matching anchored at the line start, in time linear in the line's length. They read the line
// where it stands and allocate nothing, however long it is. All views point into the line.

// A numbered heading: "12 INT. KITCHEN - DAY 12", or an omitted scene: "12 OMITTED", "22
// ***SCENE DELETED*** 22". The scene number stands without a dot that follows it ("9." as Final
// Draft prints it gives 9).
struct NumberedHeading {
  std::string_view scene_number;
  std::string_view
      type_word;              // a type word, OMITTED or an omitted form (kOmittedForms), as written
  std::string_view location;  // trimmed; the right-margin copy of the number is cut off
  std::string_view margin_number;  // that copy, as written; empty where the line has none
  // Whether the line reads an omitted form in place of a type word and location ("12 OMIT"):
  // such lines alone make no script numbered.
  bool omitted_form = false;
};
// With or_without_type_word, a line that is none gives the heading without a type word below
// when it is one, for the price of reading its number once.
std::optional<NumberedHeading> match_numbered_heading(std::string_view line,
                                                      bool or_without_type_word = false);

// A numbered heading without a type word, "53 FURTHER ALONG THE TOWPATH 53": the same scene
// number at both ends, and between them words that hold a letter and do not begin with
// CONTINUED, which a page's first line repeats. Its type word is empty, its location the words
// between the numbers.
std::optional<NumberedHeading> match_typeless_heading(std::string_view line);

// An unnumbered heading: "INT. KITCHEN - DAY" or "INT -- KITCHEN -- DAY".
struct UnnumberedHeading {
  std::string_view type_word;  // one of the type words, as written
  std::string_view location;   // trimmed
};

// The dash form, "INT -- KITCHEN -- DAY": the location without time of day, count and one final
// "--".
std::optional<UnnumberedHeading> match_unnumbered_heading(std::string_view line);

// The conventional form that screenwriting programs write, "INT. KITCHEN - DAY": the longest type
// word that a dot or a blank follows, then the rest of the line as location, which must hold a
// letter; the line set as a heading (is_set_as_heading).
std::optional<UnnumberedHeading> match_conventional_heading(std::string_view line);
// The same without the rule on small letters, for lines that are headings already.
std::optional<UnnumberedHeading> match_type_word_and_location(std::string_view line);

// Whether the line is set in capitals as headings are (capitals.h), but for what a parenthesis at
// its end holds: "INT. McDONALD'S - DAY (Flashback)".
bool is_set_as_heading(std::string_view line);

inline bool is_past_ascii(char byte) {
  return (static_cast<unsigned char>(byte) & 0x80) != 0;
}

// Quick tests of a line without its indentation, true for every line that the matchers above
// may take and false for most other lines of a script: a numbered heading begins with a digit, with
// one or two capitals A to Z and a digit, or with one to three capitals and a hyphen; a type word
// begins with IN, I/, I., EX or ES in any case. For characters past ASCII they answer true, as a
// digit or a letter that matches S without regard to case may stand there.
//
// The first character alone: a digit, a capital, I, E, or a character past ASCII.
inline bool may_open_heading(std::string_view words) {
  if (words.empty()) {
    return false;
  }
  const char c = words[0];
  const char lower = static_cast<char>(c | 0x20);
  return is_past_ascii(c) || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || lower == 'i' ||
         lower == 'e';
}

inline bool may_open_numbered_heading(std::string_view words) {
  const auto past_ascii = [words](std::size_t i) {
    return i < words.size() && is_past_ascii(words[i]);
  };
  const auto digit = [words](std::size_t i) {
    return i < words.size() && words[i] >= '0' && words[i] <= '9';
  };
  const auto capital = [words](std::size_t i) {
    return i < words.size() && words[i] >= 'A' && words[i] <= 'Z';
  };
  const auto hyphen = [words](std::size_t i) { return i < words.size() && words[i] == '-'; };
  if (digit(0) || past_ascii(0)) {
    return true;
  }
  return capital(0) &&
         (digit(1) || past_ascii(1) || hyphen(1) ||
          (capital(1) && (digit(2) || past_ascii(2) || hyphen(2) || (capital(2) && hyphen(3)))));
}

inline bool may_open_unnumbered_heading(std::string_view words) {
  if (words.size() < 3) {
    return false;
  }
  if (is_past_ascii(words[0]) || is_past_ascii(words[1])) {
    return true;
  }
  const char first = static_cast<char>(words[0] | 0x20),
             second = static_cast<char>(words[1] | 0x20);
  return (first == 'i' && (second == 'n' || words[1] == '/' || words[1] == '.')) ||
         (first == 'e' && (second == 'x' || second == 's'));
}

// Whether a heading's type word is OMITTED or another form of an omitted scene (kOmittedForms), in
// any case.
bool is_omitted_type_word(std::string_view type_word);

}  // namespace tavrin
