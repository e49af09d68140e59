#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace tavrin {

// A failure of the scene engine; what() is the description shown to the user.
class EngineError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A path as failures name it: in double quotes.
inline std::string quoted(const std::filesystem::path& path) {
  std::string text = path.string();
  text.insert(text.begin(), '"');
  text.push_back('"');
  return text;
}

}  // namespace tavrin
