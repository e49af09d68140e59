#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tavrin/scene_facts.h"

namespace tavrin {

// The eighths of a length written as written_eighths (tavrin/scene_facts.h) writes it, or in whole
// eighths past a page ("10/8"), with any blanks around its parts; nothing for any other text.
std::optional<int> eighths_of(std::string_view written);

}  // namespace tavrin
