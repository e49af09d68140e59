#include "tests/support/screenplay.h"

namespace tavrin::samples {

std::string screenplay_as_fountain(const Screenplay&) {
  return {};
}

}  // namespace tavrin::samples
