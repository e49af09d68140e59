#pragma once

#include <filesystem>
#include <string_view>

#include "engine/script/script_text.h"

namespace tavrin {

// Whether the script is a Fountain file: its name ends with ".fountain", in any case.
bool is_fountain(const std::filesystem::path& script);

// The text of a Fountain script (already decoded, with LF line ends) as a plain-text script: the
// title page first, then the body laid out as on the printed page without Fountain's markup, a
// numbered scene heading ("INT. KITCHEN - DAY #12#") as "12 INT. KITCHEN - DAY 12". Every scene
// heading, forced ones included, is a marked heading, with its scene number.
ScriptText fountain_script_text(std::string_view text);

}  // namespace tavrin
