#pragma once

#include <stdexcept>

namespace tavrin {

// A failure of the scene engine; what() is the description shown to the user.
class EngineError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace tavrin
