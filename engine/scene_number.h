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

// Whether a comes before b in natural order: as natural_sort_key(a) < natural_sort_key(b), but
// walking the two texts run by run instead of building their keys.
bool natural_less(std::string_view a, std::string_view b);

// The leading run of decimal digits, as written; "" when the text does not begin with a digit.
std::string base_number(std::string_view scene_number);

// True when the whole token has the shape of a scene number: digits, then optionally a dot and
// word characters, then optionally a part marker such as "pt1/2".
bool is_scene_number(std::string_view token);

// The value of the decimal digits (of any script) at the start of the text, as ASCII digits
// without leading zeros; "0" when there are none.
std::string leading_number_value(std::string_view text);

// Compares two numbers given as ASCII digits without leading zeros, as leading_number_value
// returns them.
bool number_less(const std::string& a, const std::string& b);

}  // namespace tavrin
