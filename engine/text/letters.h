#pragma once

#include <cstddef>
#include <string_view>

namespace tavrin {

// Whether the text holds a letter (category L).
bool has_letter(std::string_view text);

// Whether the text is set in capitals as names and headings are: in each word (a run of
// characters other than white space) no small letter first or after the word's last capital
// or other letter without case, so that McCLANE, DeSOTO and McDONALD'S are, and Mara and
// McCarthy are not. Only the small letters before `judged_end` are judged, each within its whole
// word.
bool is_set_in_capitals(std::string_view text, std::size_t judged_end = std::string_view::npos);

}  // namespace tavrin
