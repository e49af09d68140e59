#include "tests/support/screenplay.h"

namespace tavrin::samples {

std::string screenplay_as_final_draft(const Screenplay&) {
  return {};
}

}  // namespace tavrin::samples
