/*
 * Encodes values as length-prefixed fields in one string and reads them back as views into it.
 * Readers report bad input through malformed_fields, while a failure sent by the other process
 * surfaces from Fields::next as an EngineError, so a caller can tell the two apart.
 */
#include "engine/process/field_encoding.h"

#include <array>
#include <charconv>
#include <iterator>
#include <limits>
#include <locale>
#include <sstream>
#include <stdexcept>

namespace tavrin {
namespace {

constexpr std::string_view kFailure = "failure", kFailedPath = "failed_path";

}  // namespace

// The name "page" with the value "ab c" gives "page 4", LF, "ab c", LF. The length lets a value
// hold blanks and LFs, but a name must hold neither, since the reader cuts it at the first blank.
void append_field(std::string& bytes, std::string_view name, std::string_view value) {
  bytes += name;
  bytes += ' ';
  bytes += std::to_string(value.size());
  bytes += '\n';
  bytes += value;
  bytes += '\n';
}

// The path goes first: next() throws on reaching the reason, with whatever path it has met by
// then.
std::string encode_failure(const EngineError& failure) {
  std::string bytes;
  append_field(bytes, kFailedPath, failure.path().string());
  append_field(bytes, kFailure, failure.reason());
  return bytes;
}

void malformed_fields() {
  throw std::invalid_argument("not a sequence of fields");
}

std::size_t whole_number(std::string_view digits) {
  std::size_t number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // Comparing the end refuses "12a"; a sign, a leading blank or a number too large for size_t is
  // refused as well.
  if (error != std::errc() || end != digits.data() + digits.size() || digits.empty()) {
    malformed_fields();
  }
  return number;
}

// Shortens the caller's view, so successive calls read successive numbers: "12 0 90" returns 12
// and leaves "0 90".
std::size_t leading_whole_number(std::string_view& value) {
  const std::size_t blank = value.find(' ');
  if (blank == std::string_view::npos) {
    malformed_fields();
  }
  const std::size_t number = whole_number(value.substr(0, blank));
  value.remove_prefix(blank + 1);
  return number;
}

std::optional<Field> Fields::next() {
  while (!bytes_.empty()) {
    const std::size_t blank = bytes_.find(' ');
    const std::size_t line_end = bytes_.find('\n');
    // A blank after the line end belongs to later bytes, so this line has no length.
    if (blank == std::string_view::npos || line_end == std::string_view::npos || blank > line_end) {
      malformed_fields();
    }
    const std::size_t length = whole_number(bytes_.substr(blank + 1, line_end - blank - 1));
    const std::size_t value_start = line_end + 1;
    // Comparing what is left, rather than adding the length first, keeps a huge length from
    // overflowing. The <= reserves a byte for the closing LF: for "ab c", 5 bytes are left against
    // a length of 4.
    if (bytes_.size() - value_start <= length || bytes_[value_start + length] != '\n') {
      malformed_fields();
    }
    // Both views point into the caller's bytes, which must outlive the field; moving bytes_ on
    // leaves them valid.
    const Field field{bytes_.substr(0, blank), bytes_.substr(value_start, length)};
    bytes_.remove_prefix(value_start + length + 1);
    if (field.name == kFailedPath) {
      failed_path_ = field.value;
    } else if (field.name == kFailure) {
      throw EngineError(failed_path_, std::string(field.value));
    } else {
      return field;
    }
  }
  return std::nullopt;
}

std::string decimals(std::initializer_list<double> numbers) {
  std::string text;
  for (const double number : numbers) {
    char digits[32];
    const char* end = std::to_chars(std::begin(digits), std::end(digits), number).ptr;
    if (!text.empty()) {
      text += ' ';
    }
    text.append(std::cbegin(digits), end);
  }
  return text;
}

void read_decimals(std::string_view text, std::span<double> numbers) {
  std::istringstream stream{std::string(text)};
  stream.imbue(std::locale::classic());
  for (double& number : numbers) {
    stream >> number;
  }
  // The end is reached only if the last number runs up to it, so further text, even one trailing
  // blank, is refused.
  if (stream.fail() || !stream.eof()) {
    malformed_fields();
  }
}

std::string pdf_page_value(const PdfPage& page) {
  return std::to_string(page.object) + ' ' + std::to_string(page.generation) + ' ' +
         std::to_string(page.rotation) + ' ' + std::to_string(page.words) + ' ' +
         decimals({page.left, page.bottom, page.right, page.top});
}

PdfPage pdf_page_of(std::string_view value) {
  // Each call moves the value on, so these four must stay in the order pdf_page_value writes them,
  // leaving the box for read_decimals.
  const std::size_t object = leading_whole_number(value);
  const std::size_t generation = leading_whole_number(value);
  const std::size_t rotation = leading_whole_number(value);
  const std::size_t words = leading_whole_number(value);
  std::array<double, 4> box{};
  read_decimals(value, box);
  // Checked before the casts below, so that the object number fits an int.
  if (object > static_cast<std::size_t>(std::numeric_limits<int>::max()) || generation > 65535 ||
      rotation >= 360) {
    malformed_fields();
  }
  return {static_cast<int>(object),
          static_cast<int>(generation),
          box[0],
          box[1],
          box[2],
          box[3],
          static_cast<int>(rotation),
          words};
}

}  // namespace tavrin
