#pragma once

#include <string>
#include <string_view>

#include "engine/process/field_encoding.h"
#include "engine/script/script_text.h"

namespace tavrin {

// A script read, or the failure to read it (encode_failure), as fields that one process hands to
// another (field_encoding.h).

std::string encode_script_text(const ScriptText& script);

// The script that the bytes hold. Throws an encoded failure as the EngineError it was,
// and std::invalid_argument when the bytes are no such encoding.
ScriptText decode_script_text(std::string_view bytes);

}  // namespace tavrin
