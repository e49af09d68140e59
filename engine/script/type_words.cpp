#include "engine/script/type_words.h"

#include "engine/text/ascii_text.h"

namespace tavrin {

bool is_type_word_or_omitted(std::string_view word) {
  if (word.ends_with('.')) {
    word.remove_suffix(1);
  }
  constexpr auto kWords = numbered_type_words();
  return std::any_of(kWords.begin(), kWords.end(), [word](std::string_view type_word) {
    return equals_caseless(word, type_word);
  });
}

}  // namespace tavrin
