#include "engine/sides/pdf/pdf_sides.h"
#include "tavrin/engine_error.h"

namespace tavrin {

// Builds without poppler and qpdf copy no pages: sides and per-scene PDFs are refused.
std::vector<std::string> copy_sides(std::string_view, std::span<const PdfPage>,
                                    const std::vector<SidesPages>&,
                                    const std::filesystem::path& script, const PdfBudget&) {
  throw EngineError(script, "is a PDF; PDF sides are not supported by this build of Tavrin");
}

}  // namespace tavrin
