#pragma once

#include <string_view>
#include <vector>

namespace tavrin {

// Cuts text at every LF and nowhere else; a text ending with LF gives an empty last line and an
// empty text gives one empty line.
std::vector<std::string_view> split_lines(std::string_view text);

}  // namespace tavrin
