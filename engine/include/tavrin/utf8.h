#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tavrin::unicode {

// The text with every byte that is not part of valid UTF-8 replaced by U+FFFD.
std::string with_invalid_utf8_replaced(std::string text);

// Number of code points of UTF-8 text: of its bytes, those that are no continuation byte.
std::size_t code_point_count(std::string_view text);

}  // namespace tavrin::unicode
