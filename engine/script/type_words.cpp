#include "engine/script/type_words.h"

#include "engine/text/ascii_text.h"
#include "engine/text/decoded_line.h"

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

std::size_t omitted_form_end(const DecodedLine& line, std::size_t i, std::string_view form) {
  for (;;) {
    const std::size_t blank = std::min(form.find(' '), form.size());
    i = line.literal_end(i, form.substr(0, blank));
    if (i == DecodedLine::npos || blank == form.size()) {
      return i;
    }
    form.remove_prefix(blank + 1);
    const std::size_t after = line.skip_spaces(i);
    if (after == i) {
      return DecodedLine::npos;
    }
    i = after;
  }
}

bool is_omitted_form(std::string_view words) {
  // Every form begins with O or S, which no other ASCII letter matches without regard to case;
  // most type words asked about are INT and EXT.
  if (!words.empty() && (words[0] & 0x80) == 0 && ascii_lower(words[0]) != 'o' &&
      ascii_lower(words[0]) != 's') {
    return false;
  }
  const DecodedLine line(words);
  return std::any_of(kOmittedForms.begin(), kOmittedForms.end(), [&](std::string_view form) {
    return omitted_form_end(line, 0, form) == words.size();
  });
}

}  // namespace tavrin
