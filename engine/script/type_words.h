#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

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

}  // namespace tavrin
