#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavrin {

// Whether the bytes begin with the byte-order mark of UTF-16, little- or big-endian.
bool has_utf16_byte_order_mark(std::string_view bytes);

// The UTF-8 form of UTF-16 text that begins with its byte-order mark, which becomes the UTF-8 one;
// nothing when the text is not valid UTF-16 (an unpaired surrogate, an odd number of bytes).
std::optional<std::string> utf16_to_utf8(std::string_view bytes);

}  // namespace tavrin
