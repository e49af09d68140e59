#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "engine/analysis/scene_parts.h"
#include "engine/script/pdf_pages.h"
#include "engine/script/script_text.h"

namespace tavrin {

// The pages on which a line of the chosen parts, given in script order, stands, in page order and
// each once, with the stretches of the lines around them that belong to none of them: the lines
// before the first heading, and the parts that were not chosen. `text` is the script's text, into
// which the parts are views, and `positions` the positions of its lines
// (ScriptText::line_positions).
std::vector<ChosenPage> chosen_pages(std::string_view text, std::span<const LinePosition> positions,
                                     const std::vector<const ScenePart*>& chosen);

}  // namespace tavrin
