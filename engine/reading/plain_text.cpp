/*
 * Turns the raw bytes of a text file into UTF-8 that later steps can rely on, or throws with the
 * reason. The checks run from the most telling to the most general: foreign file signatures, then
 * UTF-16 by its byte-order mark, then UTF-8 validity, then NUL bytes, and last the line ends.
 */
#include "engine/reading/plain_text.h"

#include <optional>
#include <utility>

#include "engine/text/lines.h"
#include "engine/text/unicode_text.h"
#include "engine/text/utf16_text.h"
#include "tavrin/engine_error.h"

namespace tavrin {
namespace {

// Files of other programs that users take for scripts: a ZIP archive (a Word or Pages document)
// and a Word document of old.
bool is_other_program_file(std::string_view bytes) {
  return bytes.starts_with("PK\x03\x04") || bytes.starts_with("PK\x05\x06") ||
         bytes.starts_with("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
}

[[noreturn]] void throw_not_text(const std::filesystem::path& script, const std::string& what) {
  throw EngineError(script, what + "; save the script as UTF-8 text");
}

}  // namespace

std::string decoded_text(std::string bytes, const std::filesystem::path& script) {
  if (is_other_program_file(bytes)) {
    throw EngineError(script,
                      "is not a script format Tavrin reads (PDF, Final Draft, Fountain or text)");
  }
  if (has_utf16_byte_order_mark(bytes)) {
    std::optional<std::string> text = utf16_to_utf8(bytes);
    if (!text) {
      throw_not_text(script, "is not valid UTF-16: an unpaired surrogate or an odd byte");
    }
    // From here on bytes is UTF-8 whatever the file held, so the offsets reported below count in
    // the converted text.
    bytes = std::move(*text);
  }
  if (const auto offset = unicode::find_invalid_utf8(bytes)) {
    throw_not_text(script, "is not valid UTF-8: invalid byte at offset " + std::to_string(*offset));
  }
  // Must follow the conversion, since UTF-16 stores "A" as one byte 0x41 and one NUL.
  if (const std::size_t nul = bytes.find('\0'); nul != std::string::npos) {
    throw_not_text(script, "is not a text: NUL byte at offset " + std::to_string(nul));
  }
  return with_lf_line_ends(std::move(bytes));
}

ScriptText plain_text_script(std::string bytes, const std::filesystem::path& script) {
  return {decoded_text(std::move(bytes), script), {}, {}};
}

}  // namespace tavrin
