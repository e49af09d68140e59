#pragma once

#include <cstddef>
#include <string_view>

#include "engine/text/decoded_line.h"

namespace tavrin {

// True when the whole token has the shape of a scene number: one or two capital letters or
// none, digits, then optionally a dot and word characters and optionally a part marker such as
// "pt1/2", or a hyphen and capital letters.
bool is_scene_number(std::string_view token);

// Scene-number shapes over a range of positions: one or two capital letters (A12, AA7) or none,
// then digits and either a suffix of word characters and part marker (12A, 12.1, 12pt1/2) or a
// hyphen and capital letters (12-A).
bool is_scene_number(const DecodedLine& line, std::size_t begin, std::size_t end);
// Where the right-margin scene number of a heading whose last word is [begin, end) starts: begin
// when the whole word is a scene number, else the start of the longest tail of the word that is a
// scene number beginning with a digit and without a hyphen (ROOM101 gives 101), or end when there
// is none.
std::size_t scene_number_tail(const DecodedLine& line, std::size_t begin, std::size_t end);

}  // namespace tavrin
