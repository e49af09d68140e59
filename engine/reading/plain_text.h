#pragma once

#include <filesystem>
#include <string>

#include "engine/script/script_text.h"

namespace tavrin {

// The bytes of a text file as strict UTF-8 with LF line ends and no NUL: UTF-8, or UTF-16 with
// its byte-order mark. `script` only names the file in failures: a file of another program (a
// Word or Pages document), invalid UTF-8 or UTF-16 and a NUL byte each throw EngineError.
std::string decoded_text(std::string bytes, const std::filesystem::path& script);

// A plain-text script: its decoded text, with no marked heading.
ScriptText plain_text_script(std::string bytes, const std::filesystem::path& script);

}  // namespace tavrin
