#pragma once

#include <algorithm>
#include <string_view>

namespace tavrin {

// Comparisons that ignore the case of ASCII letters only; every other byte must match exactly.
inline char ascii_lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline bool equals_caseless(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return ascii_lower(x) == ascii_lower(y); });
}

inline bool starts_with_caseless(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && equals_caseless(text.substr(0, prefix.size()), prefix);
}

inline bool ends_with_caseless(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         equals_caseless(text.substr(text.size() - suffix.size()), suffix);
}

inline bool is_ascii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
}

// Whether the text is one or more of the digits 0 to 9.
inline bool is_ascii_digits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Where the first character that is neither a blank nor a tab stands, or npos. A loop of its own:
// find_first_not_of looks each character up in the set with a call.
inline std::size_t first_not_blank(std::string_view text) {
  const auto found =
      std::find_if(text.begin(), text.end(), [](char c) { return c != ' ' && c != '\t'; });
  return found == text.end() ? std::string_view::npos
                             : static_cast<std::size_t>(found - text.begin());
}

// The text from its first character that is none of blank, tab, CR and LF.
inline std::string_view skip_ascii_white_space(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

}  // namespace tavrin
