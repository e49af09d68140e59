#pragma once

#include <string>
#include <string_view>

#include "engine/engine_error.h"
#include "engine/script_text.h"

namespace tavrin {

// A script read, or the failure to read it, as bytes that one process hands to another: a
// sequence of fields, each its name, a blank, the length of its value in decimal, LF, the value
// and LF. A reader skips the fields that it does not know, so that fields can be added.

std::string encode_script_text(const ScriptText& script);

// The failure, its path and reason, which the decoding throws as they were.
std::string encode_failure(const EngineError& failure);

// The script that the bytes hold. Throws an encoded failure as the EngineError it was,
// and std::invalid_argument when the bytes are no such encoding.
ScriptText decode_script_text(std::string_view bytes);

}  // namespace tavrin
