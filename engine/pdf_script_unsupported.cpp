#include "engine/pdf_script.h"

#include "engine/engine_error.h"

namespace tavrin {

// The PDF reader of builds without poppler-cpp, such as those against a C++ library other than
// the one poppler-cpp was built with, since its interface passes standard library types.
ScriptText pdf_script_text(std::string_view, const std::filesystem::path& script) {
  throw EngineError(quoted(script) + ": PDF scripts are not supported by this build of Tavrin");
}

}  // namespace tavrin
