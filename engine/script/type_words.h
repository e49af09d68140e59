#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "engine/text/decoded_line.h"
#include "tavrin/type_words.h"

namespace tavrin {

// The type words in the order in which they are tried where a dot may follow the word itself: a
// word that begins with another one (INT./EXT begins with INT) before that one, so that INT does
// not take the start of INT./EXT. Otherwise in the order of kTypeWords.
constexpr std::array<std::string_view, kTypeWords.size()> type_words_longer_first() {
  const auto begins_with_another = [](std::string_view word) {
    return std::any_of(kTypeWords.begin(), kTypeWords.end(), [word](std::string_view other) {
      return other != word && word.starts_with(other);
    });
  };
  std::array<std::string_view, kTypeWords.size()> words{};
  std::size_t next = 0;
  for (const bool longer : {true, false}) {
    for (const std::string_view word : kTypeWords) {
      if (begins_with_another(word) == longer) {
        words[next++] = word;
      }
    }
  }
  return words;
}

// The type words and OMITTED, which a numbered heading may hold in a type word's place.
constexpr std::array<std::string_view, kTypeWords.size() + 1> numbered_type_words() {
  std::array<std::string_view, kTypeWords.size() + 1> words{};
  std::copy(kTypeWords.begin(), kTypeWords.end(), words.begin());
  words.back() = kOmittedWord;
  return words;
}

// Whether the word is a type word or OMITTED, in any case, with or without a dot after it.
bool is_type_word_or_omitted(std::string_view word);

// What a numbered heading of an omitted scene reads in place of its type word and location, as
// real scripts print them: "12 OMITTED", "12 OMIT 12", "12 SCENE OMITTED", "22 ***SCENE
// DELETED*** 22". Their words are compared without regard to case, any run of white space
// between them as one blank.
inline constexpr std::array<std::string_view, 4> kOmittedForms = {"OMITTED", "OMIT",
                                                                  "SCENE OMITTED", "SCENE DELETED"};

// Where the omitted form that starts at i of the line ends, its letters compared without regard to
// case and its words parted by any white space; npos when it does not stand there.
std::size_t omitted_form_end(const DecodedLine& line, std::size_t i, std::string_view form);

// Whether the words are one of kOmittedForms.
bool is_omitted_form(std::string_view words);

}  // namespace tavrin
