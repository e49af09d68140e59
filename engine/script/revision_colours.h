#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tavrin {

// The words of a revision label, as a printed page or a revision set names its revision:
// "Blue Rev. (03/04/24)", "PINK REVISIONS 3/4/24", "2nd Blue Rev.", "Shooting Draft".

// "03/04/24", "3.4.2024", "2024-03-04", possibly in brackets.
bool is_date(std::string_view word);

// "Rev.", "REVISED", "Revisions", "Draft".
bool is_revision_word(std::string_view word);

// The colour that one word names, in its normalised spelling ("Blue" for "BLUE" or "(blue)"), or
// nothing when it names none.
std::optional<std::string_view> colour_of_word(std::string_view word);

// The colour that a label names, with its round ("Double Blue" for "2nd Blue Rev."): the colour
// nearest to a word of revision or a date ("WHITE NOISE - Pink Rev.", "Revised Pages - Green"),
// or a colour alone ("SALMON"), so that a title ("BLUE VALENTINE") names none. Empty when it names
// none.
std::string revision_colour_in(std::span<const std::string_view> label);

// The place of a normalised colour in the usual order of revisions, White, Blue, Pink, Yellow,
// Green, Goldenrod, Buff, Salmon, Cherry, Tan, Gray, then the double and the triple rounds of
// each: a later revision has a higher rank. Nothing for a colour outside that order.
std::optional<int> revision_rank(std::string_view colour);

// The colour of that rank, in its normalised spelling.
std::string colour_of_rank(int rank);

}  // namespace tavrin
