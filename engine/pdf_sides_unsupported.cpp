#include "engine/engine_error.h"
#include "engine/pdf_sides.h"

namespace tavrin {

// Builds without qpdf copy no pages: sides and per-scene PDFs are refused.
struct PdfSides::Source {};

PdfSides::PdfSides(std::string_view, const std::filesystem::path& script) {
  throw EngineError(script, "is a PDF; PDF sides are not supported by this build of Tavrin");
}

PdfSides::~PdfSides() = default;

std::string PdfSides::sides(const std::vector<ChosenPage>&, bool) {
  return {};  // never reached: no object is ever made
}

}  // namespace tavrin
