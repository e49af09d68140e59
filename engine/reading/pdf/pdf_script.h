#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/script/script_text.h"

namespace tavrin {

// The text of a PDF script as a plain-text script: each page's lines rebuilt from the positions
// of its words, on a grid of the page's character width, without the page furniture (page
// numbers, revision labels, running headers and footers, CONTINUED lines, a speech's (MORE) and
// repeated cue across a page break, revision asterisks); the position of each line on its page;
// each page's facts (its printed number, text area, revision label and colour); and the lines
// beside revision asterisks. `script` only names the file in failures: a PDF without text, one
// that needs a password and a damaged one each throw EngineError saying which.
ScriptText pdf_script_text(std::string_view bytes, const std::filesystem::path& script);

}  // namespace tavrin
