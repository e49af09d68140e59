#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavrin {

// A page is eight eighths of its text area.
inline constexpr int kEighthsPerPage = 8;

// A length in eighths of a page as productions write it: "1/8" ... "7/8", "1", "1 3/8", and "0"
// for none.
std::string written_eighths(int eighths);

// The eighths of a length written so, or in whole eighths past a page ("10/8"), with any blanks
// around its parts; nothing for any other text.
std::optional<int> eighths_of(std::string_view written);

}  // namespace tavrin
