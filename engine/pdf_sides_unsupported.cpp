#include "engine/engine_error.h"
#include "engine/pdf_sides.h"

namespace tavrin {

// Builds without the PDF reader have no page positions to cut sides by, and no qpdf.
struct PdfSides::Source {};

PdfSides::PdfSides(std::string_view, const std::filesystem::path& script) {
  throw EngineError(quoted(script) + ": PDF sides are not supported by this build of Tavrin");
}

PdfSides::~PdfSides() = default;

std::string PdfSides::sides(const std::vector<ChosenPage>&, bool) {
  return {};  // never reached: no object is ever made
}

}  // namespace tavrin
