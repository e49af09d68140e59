/*
 * Refuses every PDF script with an EngineError that names the file, its bytes unread.
 */
#include "engine/pdf_script.h"

#include "engine/engine_error.h"

namespace tavrin {

std::string pdf_script_text(std::string_view, const std::filesystem::path& script) {
  throw EngineError(quoted(script) + ": PDF scripts cannot be read yet");
}

}  // namespace tavrin
