#pragma once

#include <string>
#include <string_view>

#include "engine/script_text.h"

namespace tavrin {

// A script read, or the failure to read it, as bytes that one process hands to another: a
// sequence of fields, each its name, a blank, the length of its value in decimal, LF, the value
// and LF. A reader skips the fields that it does not know, so that fields can be added.

std::string encode_script_text(const ScriptText& script);

// The failure's description, as EngineError gives it.
std::string encode_failure(std::string_view description);

// The script that the bytes hold. Throws EngineError with the description of an encoded failure,
// and std::invalid_argument when the bytes are no such encoding.
ScriptText decode_script_text(std::string_view bytes);

}  // namespace tavrin
