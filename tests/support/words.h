#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin::test {

// The text's words, split at white space: what stays the same when a script's layout changes.
inline std::vector<std::string> words_of(std::string_view text) {
  std::istringstream stream{std::string(text)};
  std::vector<std::string> words;
  for (std::string word; stream >> word;) {
    words.push_back(word);
  }
  return words;
}

}  // namespace tavrin::test
