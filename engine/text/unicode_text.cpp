/*
 * Decodes, checks and classifies UTF-8 text, with ICU answering for characters past ASCII.
 * Decoding, checking and replacing share one validity test, so they agree on which bytes are bad;
 * each bad byte stands alone as U+FFFD with a length of one. The scans move by the length that
 * decoding returns, which is at least 1, so they end. No state is kept between calls.
 */
#include "engine/text/unicode_text.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace tavrin::unicode {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool is_continuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// Length of the valid UTF-8 sequence at offset, or 0 when the bytes there are not valid.
std::size_t valid_sequence_length(std::string_view text, std::size_t offset) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[offset + i]); };
  const std::size_t available = text.size() - offset;
  const unsigned char lead = byte(0);
  if (lead < 0x80) {
    return 1;
  }
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
  // C0 and C1 are left out because they could only start overlong forms: C1 BF would spell U+007F.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0)
      low = 0xA0;  // overlong
    if (lead == 0xED)
      high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0)
      low = 0x90;  // overlong
    if (lead == 0xF4)
      high = 0x8F;  // past U+10FFFF
  } else {
    return 0;
  }
  // The length is compared first, so that a sequence cut off by the end of the text is not read
  // past it.
  if (available < length || byte(1) < low || byte(1) > high) {
    return 0;
  }
  for (std::size_t i = 2; i < length; ++i) {
    if (!is_continuation(byte(i))) {
      return 0;
    }
  }
  return length;
}

}  // namespace

CodePoint decode_multibyte(std::string_view text, std::size_t offset) {
  const auto lead = static_cast<unsigned char>(text[offset]);
  const std::size_t length = valid_sequence_length(text, offset);
  if (length == 0) {
    return {kReplacement, 1};
  }
  // Keeps the payload bits of the lead: 0x1F, 0x0F or 0x07 for two, three or four bytes. E2 82 AC
  // gives 2, then 0x82, then 0x20AC.
  char32_t value = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    value = (value << 6) | (static_cast<unsigned char>(text[offset + i]) & 0x3F);
  }
  return {value, length};
}

void append_utf8(std::string& text, char32_t c) {
  char bytes[U8_MAX_LENGTH];
  std::int32_t length = 0;
  U8_APPEND_UNSAFE(bytes, length, c);
  text.append(bytes, static_cast<std::size_t>(length));
}

std::string with_invalid_utf8_replaced(std::string text) {
  std::optional<std::size_t> invalid = find_invalid_utf8(text);
  if (!invalid) {
    return text;
  }
  std::string valid = text.substr(0, *invalid);
  for (std::size_t offset = *invalid; offset < text.size();) {
    const std::size_t length = valid_sequence_length(text, offset);
    if (length == 0) {
      valid += "\xEF\xBF\xBD";  // U+FFFD
      // Only one byte is skipped, so a cut-off E2 82 becomes two U+FFFD, and a valid sequence
      // right after a bad byte survives.
      ++offset;
    } else {
      valid.append(text, offset, length);
      offset += length;
    }
  }
  return valid;
}

CodePoint decode_multibyte_before(std::string_view text, std::size_t end) {
  // A code point starts at the nearest byte that is no continuation byte, at most four back.
  std::size_t start = end - 1;
  while (start > 0 && end - start < 4 && is_continuation(static_cast<unsigned char>(text[start]))) {
    --start;
  }
  const CodePoint c = decode(text, start);
  // A sequence that stops short of end leaves the last byte stray: in C3 A9 A9 with end 3, the
  // decode at 0 takes two bytes, so the answer is U+FFFD for one byte.
  return start + c.length == end ? c : CodePoint{kReplacement, 1};
}

std::optional<std::size_t> find_invalid_utf8(std::string_view text) {
  std::size_t offset = 0;
  while (offset < text.size()) {
    // Runs of ASCII go eight bytes at a time.
    std::uint64_t eight = 0;
    // The bound is tested before the copy. A set top bit in any of the eight bytes sends the scan
    // to the check of a single sequence, after which it tries eight again.
    if (offset + 8 <= text.size() &&
        (std::memcpy(&eight, text.data() + offset, 8), (eight & 0x8080808080808080u) == 0)) {
      offset += 8;
      continue;
    }
    const std::size_t length = valid_sequence_length(text, offset);
    if (length == 0) {
      return offset;
    }
    offset += length;
  }
  return std::nullopt;
}

bool is_non_ascii_space(char32_t c) {
  return u_isUWhiteSpace(static_cast<UChar32>(c));
}

bool is_non_ascii_digit(char32_t c) {
  return u_charType(static_cast<UChar32>(c)) == U_DECIMAL_DIGIT_NUMBER;
}

bool is_non_ascii_word(char32_t c) {
  return (U_GET_GC_MASK(static_cast<UChar32>(c)) & (U_GC_L_MASK | U_GC_N_MASK)) != 0;
}

bool is_non_ascii_letter(char32_t c) {
  return (U_GET_GC_MASK(static_cast<UChar32>(c)) & U_GC_L_MASK) != 0;
}

bool is_non_ascii_small_letter(char32_t c) {
  return (U_GET_GC_MASK(static_cast<UChar32>(c)) & (U_GC_LL_MASK | U_GC_LT_MASK)) != 0;
}

int non_ascii_digit_value(char32_t c) {
  return u_charDigitValue(static_cast<UChar32>(c));
}

std::size_t code_point_count(std::string_view text) {
  // Eight bytes at a time: a continuation byte has its top bit set and the next one clear.
  std::size_t continuations = 0;
  std::size_t offset = 0;
  for (; offset + 8 <= text.size(); offset += 8) {
    std::uint64_t eight = 0;
    std::memcpy(&eight, text.data() + offset, 8);
    // Each shift brings the wanted bit of every byte to its lowest place, so the popcount is the
    // number of continuation bytes among the eight.
    continuations +=
        static_cast<std::size_t>(std::popcount((eight >> 7) & ~(eight >> 6) & 0x0101010101010101u));
  }
  for (; offset < text.size(); ++offset) {
    continuations += is_continuation(static_cast<unsigned char>(text[offset])) ? 1 : 0;
  }
  // In valid UTF-8 this leaves one byte per code point: E2 82 AC gives 3 - 2 = 1.
  return text.size() - continuations;
}

std::size_t digit_run_length(std::string_view text, std::size_t offset) {
  std::size_t end = offset;
  while (end < text.size()) {
    const CodePoint c = decode(text, end);
    if (!is_digit(c.value)) {
      break;
    }
    // Digits past ASCII take several bytes: a 4 followed by U+0663 gives a run of 3.
    end += c.length;
  }
  return end - offset;
}

bool matches_letter(char32_t c, char lower_letter) {
  if (c < 0x80) {
    return (c | 0x20) == static_cast<char32_t>(lower_letter);
  }
  return u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT) == lower_letter;
}

std::string_view trim(std::string_view text) {
  // Blanks and tabs, the white space of most texts, first without decoding.
  const auto is_blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && is_blank(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && is_blank(text.back())) {
    text.remove_suffix(1);
  }
  const auto is_printable_ascii = [](char c) { return c > ' ' && c < 0x7f; };
  // Bytes past ASCII and control characters such as a line feed fail this test and go on to the
  // decoding loops.
  if (text.empty() || (is_printable_ascii(text.front()) && is_printable_ascii(text.back()))) {
    return text;
  }
  std::size_t begin = 0;
  while (begin < text.size()) {
    const CodePoint c = decode(text, begin);
    if (!is_space(c.value)) {
      break;
    }
    begin += c.length;
  }
  std::size_t end = text.size();
  // For text that is all white space begin is already at the end, so this loop does not run and
  // the result is empty.
  while (end > begin) {
    const CodePoint c = decode_before(text, end);
    if (!is_space(c.value)) {
      break;
    }
    end -= c.length;
  }
  return text.substr(begin, end - begin);
}

}  // namespace tavrin::unicode
