/*
 * Turns UTF-16 that starts with a byte-order mark into UTF-8 through a pair of ICU converters. The
 * mark picks the byte order, and one status is handed from call to call, so a failure at any step
 * ends in an empty optional.
 */
#include "engine/text/utf16_text.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include <cstdint>

namespace tavrin {
namespace {

constexpr std::string_view kLittleEndianMark = "\xFF\xFE", kBigEndianMark = "\xFE\xFF";

}  // namespace

bool has_utf16_byte_order_mark(std::string_view bytes) {
  return bytes.starts_with(kLittleEndianMark) || bytes.starts_with(kBigEndianMark);
}

std::optional<std::string> utf16_to_utf8(std::string_view bytes) {
  // The bound keeps the output, at most 1.5 times the input, within int32_t.
  if (!has_utf16_byte_order_mark(bytes) || bytes.size() % 2 != 0 || bytes.size() > INT32_MAX / 2) {
    return std::nullopt;
  }
  UErrorCode status = U_ZERO_ERROR;
  // A converter with a fixed byte order keeps the mark as U+FEFF, so the output starts with EF BB
  // BF.
  UConverter* converter =
      ucnv_open(bytes.starts_with(kLittleEndianMark) ? "UTF-16LE" : "UTF-16BE", &status);
  if (U_SUCCESS(status)) {
    // Without the stop callback ICU would write a substitute for an unpaired surrogate instead of
    // failing.
    ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
  }
  // Each two bytes of UTF-16 take at most three in UTF-8.
  std::string text(bytes.size() / 2 * 3, '\0');
  int32_t length = 0;
  if (U_SUCCESS(status)) {
    UConverter* utf8 = ucnv_open("UTF-8", &status);
    const char* source = bytes.data();
    char* target = text.data();
    ucnv_convertEx(utf8, converter, &target, text.data() + text.size(), &source,
                   bytes.data() + bytes.size(), nullptr, nullptr, nullptr, nullptr, true, true,
                   &status);
    length = static_cast<int32_t>(target - text.data());
    ucnv_close(utf8);
  }
  ucnv_close(converter);
  if (U_FAILURE(status)) {
    return std::nullopt;
  }
  text.resize(static_cast<std::size_t>(length));
  return text;
}

}  // namespace tavrin
