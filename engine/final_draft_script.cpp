/*
 * Refuses every Final Draft script with an EngineError that names the file, its bytes unread.
 */
#include "engine/final_draft_script.h"

#include "engine/engine_error.h"

namespace tavrin {

std::string final_draft_script_text(std::string_view, const std::filesystem::path& script) {
  throw EngineError(quoted(script) + ": Final Draft scripts cannot be read yet");
}

}  // namespace tavrin
