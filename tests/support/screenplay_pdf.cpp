#include "tests/support/screenplay.h"

namespace tavrin::samples {

std::string screenplay_as_pdf(const Screenplay&, const PageFurniture&) {
  return {};
}

}  // namespace tavrin::samples
