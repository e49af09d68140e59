#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/script/pdf_pages.h"
#include "tavrin/engine_error.h"

namespace tavrin {

// What one process hands to another: a sequence of fields, each its name, a blank, the length of
// its value in decimal, LF, the value and LF. A reader skips the fields that it does not know, so
// that fields can be added.

void append_field(std::string& bytes, std::string_view name, std::string_view value);

// The failure, its path and reason, as fields that Fields throws as they were.
std::string encode_failure(const EngineError& failure);

struct Field {
  std::string_view name, value;
};

// The fields of the bytes, one after another. A failure among them (encode_failure) is thrown as
// the EngineError it was, and bytes that are no sequence of fields throw std::invalid_argument.
class Fields {
 public:
  explicit Fields(std::string_view bytes) : bytes_(bytes) {}

  // The next field, or nothing at the end of the bytes.
  std::optional<Field> next();

 private:
  std::string_view bytes_;
  std::string_view failed_path_;
};

// Throws std::invalid_argument: the bytes are no such encoding.
[[noreturn]] void malformed_fields();

// The whole number that the digits give; throws std::invalid_argument unless they are digits alone.
std::size_t whole_number(std::string_view digits);

// The whole number before the first blank of the value, which then begins after that blank.
std::size_t leading_whole_number(std::string_view& value);

// The numbers separated by blanks, each the shortest decimal that reads back as the same number.
std::string decimals(std::initializer_list<double> numbers);

// Reads as many decimals, separated by blanks, as `numbers` holds, without the user's locale,
// which may write decimals with a comma; throws std::invalid_argument unless the text holds
// exactly that many.
void read_decimals(std::string_view text, std::span<double> numbers);

// "{object} {generation} {rotation} {words} {left} {bottom} {right} {top}"
std::string pdf_page_value(const PdfPage& page);
PdfPage pdf_page_of(std::string_view value);

}  // namespace tavrin
