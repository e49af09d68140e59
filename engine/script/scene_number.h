#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

// A text cut into alternating text runs and numbers, compared run by run: texts by code point,
// numbers by value, of any length.
struct NaturalSortKey {
  // Text runs stand at even positions; numbers at odd positions, as decimal ASCII digits
  // without leading zeros ("0" for zero).
  std::vector<std::string> elements;

  friend bool operator==(const NaturalSortKey&, const NaturalSortKey&) = default;
  friend bool operator<(const NaturalSortKey& a, const NaturalSortKey& b);
};

NaturalSortKey natural_sort_key(std::string_view text);

// Whether a comes before b in the natural order of scene numbers: as natural_sort_key(a) <
// natural_sort_key(b), walking the two texts run by run, except that a number with one or two
// capital letters before its digits (A12, AA7: scenes inserted before 12 and 7) stands with the
// numbers of the same value, before the one without letters: A12, AA12, B12, 12, 12A.
bool natural_less(std::string_view a, std::string_view b);

// The run of decimal digits at the start, after one or two capital letters before them if any,
// as written (A12 gives 12); of an episode's scene number, its episode and digits (I-1-A gives
// I-1); of a range of scenes numbered as one, the range (63-64); a scene number with no such
// digits is its own base number. The base number views the scene number.
std::string_view base_number(std::string_view scene_number);

// The value of the base number's digits, as leading_number_value gives it (A12 and I-12-A give
// 12): the number that places a scene in its ten-scene folder and that --scenes chooses.
std::string base_number_value(std::string_view scene_number);

// The length of those capital letters before the digits; 0 when there are none.
std::size_t scene_number_prefix_length(std::string_view scene_number);

// The value of the decimal digits (of any script) at the start of the text, as ASCII digits
// without leading zeros; "0" when there are none.
std::string leading_number_value(std::string_view text);

// Compares two numbers given as ASCII digits without leading zeros, as leading_number_value
// returns them.
bool number_less(const std::string& a, const std::string& b);

}  // namespace tavrin
