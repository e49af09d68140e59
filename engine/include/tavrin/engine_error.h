#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>

namespace tavrin {

// A path as failures name it: in double quotes.
inline std::string quoted(const std::filesystem::path& path) {
  std::string text = path.string();
  text.insert(text.begin(), '"');
  text.push_back('"');
  return text;
}

// A failure of the scene engine. The file that it concerns and the reason are kept apart, so that
// a front end that names the file already adds only the reason; what() is the quoted path, a
// blank and the reason ("\"Pilot.pdf\" needs a password"), or the reason alone when no one file
// is concerned (an empty path).
class EngineError : public std::runtime_error {
 public:
  EngineError(std::filesystem::path path, std::string reason)
      : std::runtime_error(path.empty() ? reason : quoted(path) + " " + reason),
        path_(std::move(path)),
        reason_(std::move(reason)) {}
  explicit EngineError(std::string reason) : EngineError({}, std::move(reason)) {}

  const std::filesystem::path& path() const { return path_; }
  const std::string& reason() const { return reason_; }

 private:
  std::filesystem::path path_;
  std::string reason_;
};

}  // namespace tavrin
