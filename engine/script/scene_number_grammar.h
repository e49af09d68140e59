#pragma once

#include <cstddef>
#include <string_view>

#include "engine/text/decoded_line.h"

namespace tavrin {

// True when the whole token has the shape of a scene number: one or two capital letters or
// none, or one to three capitals and a hyphen, then digits, then optionally a dot and word
// characters and optionally a part marker such as "pt1/2", or a hyphen and capital letters or
// digits.
bool is_scene_number(std::string_view token);

// Scene-number shapes over a range of positions: one or two capital letters (A12, AA7: scenes
// inserted before 12 and 7), one to three capitals and a hyphen (I-1-A: an episode's scene) or
// none, then digits and either a suffix of word characters and part marker (12A, 12.1, 12pt1/2)
// or a hyphen and capital letters (12-A) or digits (63-64: scenes numbered as one).
bool is_scene_number(const DecodedLine& line, std::size_t begin, std::size_t end);

// Where the scene number of a token [begin, end) that a heading prints ends: end when the token
// is a scene number, before its last character when that is a dot after one ("9.", as Final Draft
// 11 prints numbers); npos when it is none.
std::size_t printed_scene_number_end(const DecodedLine& line, std::size_t begin, std::size_t end);

// Whether the token is a scene number as a heading prints it, with or without a dot after it.
bool is_printed_scene_number(std::string_view token);

}  // namespace tavrin
