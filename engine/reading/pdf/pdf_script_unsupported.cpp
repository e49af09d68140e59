#include "engine/reading/pdf/pdf_reading.h"

#include "tavrin/engine_error.h"

namespace tavrin {

// The PDF reader of builds without poppler, such as those against a C++ library other than the
// one poppler was built with, since its interface passes standard library types.
ScriptText read_pdf_script(std::string_view, const std::filesystem::path& script, const PdfBudget&,
                           const StopRequest&) {
  throw EngineError(script, "is a PDF; PDF scripts are not supported by this build of Tavrin");
}

}  // namespace tavrin
