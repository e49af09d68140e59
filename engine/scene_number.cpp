/*
 * Cuts scene numbers and other text into digit runs and the text between them, so that numbers
 * order by value instead of by spelling. Numbers are kept as strings of ASCII digits without
 * leading zeros: leading_number_value makes that form, natural_sort_key stores it and number_less
 * depends on it.
 */
#include "engine/scene_number.h"

#include <algorithm>

#include "engine/decoded_line.h"
#include "engine/unicode_text.h"

namespace tavrin {
namespace {

// Appends the value of one decimal digit to a number kept as ASCII digits without leading zeros.
void append_digit(std::string& number, int value) {
  if (number.empty() && value == 0) {
    return;
  }
  number.push_back(static_cast<char>('0' + value));
}

bool number_less(const std::string& a, const std::string& b) {
  // Without leading zeros the longer number is the larger, so "9" comes before "10"; at equal
  // length byte order is value order.
  return a.size() != b.size() ? a.size() < b.size() : a < b;
}

}  // namespace

bool operator<(const NaturalSortKey& a, const NaturalSortKey& b) {
  const std::size_t common = std::min(a.elements.size(), b.elements.size());
  for (std::size_t i = 0; i < common; ++i) {
    const std::string& x = a.elements[i];
    const std::string& y = b.elements[i];
    if (x == y) {
      continue;
    }
    // UTF-8 byte order is code point order.
    return i % 2 == 1 ? number_less(x, y) : x < y;
  }
  // With all shared elements equal, the shorter key goes first: "A" before "A1".
  return a.elements.size() < b.elements.size();
}

NaturalSortKey natural_sort_key(std::string_view text) {
  NaturalSortKey key;
  std::string run;
  std::size_t offset = 0;
  while (offset < text.size()) {
    const unicode::CodePoint c = unicode::decode(text, offset);
    if (!unicode::is_digit(c.value)) {
      run.append(text.substr(offset, c.length));
      offset += c.length;
      continue;
    }
    // Pushed even when empty, which keeps numbers at odd positions: "12A" gives "", "12", "A".
    key.elements.push_back(std::move(run));
    run.clear();
    const std::size_t digits = unicode::digit_run_length(text, offset);
    key.elements.push_back(leading_number_value(text.substr(offset, digits)));
    offset += digits;
  }
  key.elements.push_back(std::move(run));
  return key;
}

std::string base_number(std::string_view scene_number) {
  // Keeps the digits as written, so "007A" gives "007" where leading_number_value gives "7".
  return std::string(scene_number.substr(0, unicode::digit_run_length(scene_number, 0)));
}

std::string leading_number_value(std::string_view text) {
  std::string number;
  std::size_t offset = 0;
  while (offset < text.size()) {
    const unicode::CodePoint c = unicode::decode(text, offset);
    if (!unicode::is_digit(c.value)) {
      break;
    }
    append_digit(number, unicode::digit_value(c.value));
    offset += c.length;
  }
  // Zeros alone append nothing, so "000" also ends up here as "0".
  return number.empty() ? "0" : number;
}

bool is_scene_number(std::string_view token) {
  const DecodedLine chars(token);
  return is_scene_number(chars, 0, chars.size());
}

}  // namespace tavrin
