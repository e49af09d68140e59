#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/script/script_text.h"

namespace tavrin {

// Whether the bytes are XML whose root element is FinalDraft, in UTF-8, UTF-16 with a byte-order
// mark or Latin-1: only the prolog (declaration, comments, processing instructions, document
// type) may stand before it.
bool is_final_draft(std::string_view bytes);

// Larger Final Draft files are refused: the parsed document takes several times the file's size.
inline constexpr std::size_t kMaxFinalDraftBytes = std::size_t{100} << 20;

// The text of a Final Draft (.fdx) script as a plain-text script: the title page, then the
// paragraphs of the document's content laid out as on the printed page, a numbered scene heading
// as "{Number} {text} {Number}"; every "Scene Heading" paragraph with some text is a marked
// heading, with its Number. `script` only names the file in failures: malformed XML and invalid
// UTF-8 (each with its line and column) and a file over 100 MB throw EngineError. A character
// reference to a character that XML does not allow gives U+FFFD. The bytes go as soon as the
// document is parsed, before the paragraphs are read from it.
ScriptText final_draft_script_text(std::string bytes, const std::filesystem::path& script);

}  // namespace tavrin
