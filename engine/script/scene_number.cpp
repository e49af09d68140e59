#include "engine/script/scene_number.h"

#include <algorithm>

#include "engine/text/unicode_text.h"

namespace tavrin {
namespace {

// Appends the value of one decimal digit to a number kept as ASCII digits without leading zeros.
void append_digit(std::string& number, int value) {
  if (number.empty() && value == 0) {
    return;
  }
  number.push_back(static_cast<char>('0' + value));
}

// Where the run that starts at offset ends: a run of decimal digits, or of other characters.
std::size_t run_end(std::string_view text, std::size_t offset, bool of_digits) {
  while (offset < text.size()) {
    const unicode::CodePoint c = unicode::decode(text, offset);
    if (unicode::is_digit(c.value) != of_digits) {
      break;
    }
    offset += c.length;
  }
  return offset;
}

std::string_view without_leading_zeros(std::string_view digits) {
  std::size_t offset = 0;
  while (offset < digits.size()) {
    const unicode::CodePoint c = unicode::decode(digits, offset);
    if (unicode::digit_value(c.value) != 0) {
      break;
    }
    offset += c.length;
  }
  return digits.substr(offset);
}

// Negative, zero or positive as the value of the decimal digits a is less than, equal to or
// greater than that of b.
int compare_values(std::string_view a, std::string_view b) {
  a = without_leading_zeros(a);
  b = without_leading_zeros(b);
  const std::size_t a_count = unicode::code_point_count(a), b_count = unicode::code_point_count(b);
  if (a_count != b_count) {
    return a_count < b_count ? -1 : 1;
  }
  for (std::size_t i = 0, j = 0; i < a.size();) {
    const unicode::CodePoint x = unicode::decode(a, i), y = unicode::decode(b, j);
    if (const int difference = unicode::digit_value(x.value) - unicode::digit_value(y.value)) {
      return difference;
    }
    i += x.length;
    j += y.length;
  }
  return 0;
}

// natural_sort_key(a) < natural_sort_key(b), walking the two texts run by run.
bool text_natural_less(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  for (;;) {
    const std::size_t a_text_end = run_end(a, i, false), b_text_end = run_end(b, j, false);
    // UTF-8 byte order is code point order.
    const std::string_view a_text = a.substr(i, a_text_end - i),
                           b_text = b.substr(j, b_text_end - j);
    if (a_text != b_text) {
      return a_text < b_text;
    }
    i = a_text_end;
    j = b_text_end;
    if (i == a.size() || j == b.size()) {
      return j < b.size();  // the key that ends first comes first
    }
    const std::size_t a_digits_end = run_end(a, i, true), b_digits_end = run_end(b, j, true);
    if (const int order =
            compare_values(a.substr(i, a_digits_end - i), b.substr(j, b_digits_end - j))) {
      return order < 0;
    }
    i = a_digits_end;
    j = b_digits_end;
  }
}

// The one or two capital letters A to Z before the digits of a scene number such as A12 or AA7;
// 0 when the text does not begin so.
std::size_t letter_prefix_length(std::string_view text) {
  std::size_t length = 0;
  while (length < text.size() && length < 2 && text[length] >= 'A' && text[length] <= 'Z') {
    ++length;
  }
  return length > 0 && length < text.size() &&
                 unicode::is_digit(unicode::decode(text, length).value)
             ? length
             : 0;
}

// The capitals and the hyphen of an episode before the digits of a scene number such as I-1-A;
// 0 when the text does not begin so.
std::size_t episode_prefix_length(std::string_view text) {
  std::size_t length = 0;
  while (length < text.size() && length < 3 && text[length] >= 'A' && text[length] <= 'Z') {
    ++length;
  }
  return length > 0 && length + 1 < text.size() && text[length] == '-' &&
                 unicode::is_digit(unicode::decode(text, length + 1).value)
             ? length + 1
             : 0;
}

// The first text run and the first run of digits after it, of the text after a letter prefix.
struct LeadingRuns {
  std::string_view text, digits;
};
LeadingRuns leading_runs(std::string_view text, std::size_t prefix) {
  if (prefix > 0) {
    return {{}, text.substr(prefix, unicode::digit_run_length(text, prefix))};
  }
  const std::size_t text_end = run_end(text, 0, false);
  return {text.substr(0, text_end),
          text.substr(text_end, run_end(text, text_end, true) - text_end)};
}

// Whether the digits from `end` on are "-" and digits to the end of the text, as a range of
// scenes numbered as one ends (63-64).
bool ends_a_range(std::string_view text, std::size_t end) {
  return end + 1 < text.size() && text[end] == '-' &&
         end + 1 + unicode::digit_run_length(text, end + 1) == text.size();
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
  return a.elements.size() < b.elements.size();
}

bool natural_less(std::string_view a, std::string_view b) {
  const std::size_t a_prefix = letter_prefix_length(a), b_prefix = letter_prefix_length(b);
  if (a_prefix == 0 && b_prefix == 0) {
    return text_natural_less(a, b);
  }
  // A prefixed number compares by its first number like a number without letters before it...
  const LeadingRuns x = leading_runs(a, a_prefix), y = leading_runs(b, b_prefix);
  if (x.text != y.text) {
    return x.text < y.text;
  }
  if (x.digits.empty() || y.digits.empty()) {
    return x.digits.empty() && !y.digits.empty();
  }
  if (const int order = compare_values(x.digits, y.digits)) {
    return order < 0;
  }
  // ... and comes before every number of the same value that has none: A12, B12, 12, 12A.
  if ((a_prefix == 0) != (b_prefix == 0)) {
    return a_prefix != 0;
  }
  if (a.substr(0, a_prefix) != b.substr(0, b_prefix)) {
    return a.substr(0, a_prefix) < b.substr(0, b_prefix);
  }
  return text_natural_less(a.substr(a_prefix), b.substr(b_prefix));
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
    key.elements.push_back(std::move(run));
    run.clear();
    const std::size_t digits = unicode::digit_run_length(text, offset);
    key.elements.push_back(leading_number_value(text.substr(offset, digits)));
    offset += digits;
  }
  key.elements.push_back(std::move(run));
  return key;
}

std::string_view base_number(std::string_view scene_number) {
  const bool digit_first =
      !scene_number.empty() && scene_number[0] >= '0' && scene_number[0] <= '9';
  const std::size_t episode = digit_first ? 0 : episode_prefix_length(scene_number);
  const std::size_t prefix = episode > 0 || digit_first ? 0 : letter_prefix_length(scene_number);
  const std::size_t begin = episode > 0 ? episode : prefix;
  const std::size_t digits = unicode::digit_run_length(scene_number, begin);
  if (digits == 0) {
    return scene_number;
  }
  if (ends_a_range(scene_number, begin + digits)) {
    return scene_number.substr(prefix);
  }
  return scene_number.substr(prefix, begin - prefix + digits);
}

std::string base_number_value(std::string_view scene_number) {
  const std::string_view base = base_number(scene_number);
  return leading_number_value(base.substr(episode_prefix_length(base)));
}

std::size_t scene_number_prefix_length(std::string_view scene_number) {
  return letter_prefix_length(scene_number);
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
  return number.empty() ? "0" : number;
}

bool number_less(const std::string& a, const std::string& b) {
  return a.size() != b.size() ? a.size() < b.size() : a < b;
}

}  // namespace tavrin
