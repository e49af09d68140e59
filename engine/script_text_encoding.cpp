/*
 * Turns a script, or the failure to read one, into named fields of bytes and back. Writing goes
 * through append_field and reading through next_field, so the two must keep the same layout. The
 * decoder takes one field after another, adding headings and line positions in the order it meets
 * them. Field values stay views into the input until a script or an error takes them.
 */
#include "engine/script_text_encoding.h"

#include <charconv>
#include <cstddef>
#include <iterator>
#include <locale>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/engine_error.h"

namespace tavrin {
namespace {

constexpr std::string_view kText = "text", kHeading = "heading", kLine = "line",
                           kFailure = "failure", kFailedPath = "failed_path";

// The length counts bytes, so a value may itself hold LFs and blanks: the heading value "12 4A"
// becomes "heading 5", LF, "12 4A", LF. The name must hold no blank, since next_field ends it at
// the first one.
void append_field(std::string& bytes, std::string_view name, std::string_view value) {
  bytes += name;
  bytes += ' ';
  bytes += std::to_string(value.size());
  bytes += '\n';
  bytes += value;
  bytes += '\n';
}

[[noreturn]] void malformed() {
  throw std::invalid_argument("not an encoded script");
}

// std::from_chars takes no sign or leading blank here and reports overflow; the check of end
// refuses "12x", where it stops after the 2.
std::size_t number_in(std::string_view digits) {
  std::size_t number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (error != std::errc() || end != digits.data() + digits.size() || digits.empty()) {
    malformed();
  }
  return number;
}

struct Field {
  std::string_view name, value;
};

// The field at the start of the bytes, which then begin after it.
Field next_field(std::string_view& bytes) {
  const std::size_t blank = bytes.find(' ');
  const std::size_t line_end = bytes.find('\n');
  if (blank == std::string_view::npos || line_end == std::string_view::npos || blank > line_end) {
    malformed();
  }
  const std::size_t length = number_in(bytes.substr(blank + 1, line_end - blank - 1));
  const std::size_t value_start = line_end + 1;
  // The LF after the value needs one byte more than length. Subtracting, where a sum would do,
  // keeps a huge length from overflowing; value_start is at most the size, so the difference
  // cannot wrap.
  if (bytes.size() - value_start <= length || bytes[value_start + length] != '\n') {
    malformed();
  }
  Field field{bytes.substr(0, blank), bytes.substr(value_start, length)};
  bytes.remove_prefix(value_start + length + 1);
  return field;
}

// "{line} {scene number}"
MarkedHeading heading_of(std::string_view value) {
  const std::size_t blank = value.find(' ');
  if (blank == std::string_view::npos) {
    malformed();
  }
  // Cutting at the first blank leaves later ones in the scene number, and "12 " gives an empty
  // number.
  return {number_in(value.substr(0, blank)), std::string(value.substr(blank + 1))};
}

// "{page} {top} {bottom}", the distances as std::to_chars writes them, the shortest decimals that
// read back as the same numbers.
std::string line_field(const LinePosition& position) {
  std::string value = std::to_string(position.page);
  for (const double distance : {position.top, position.bottom}) {
    char digits[32];
    const char* end = std::to_chars(std::begin(digits), std::end(digits), distance).ptr;
    value += ' ';
    value.append(std::cbegin(digits), end);
  }
  return value;
}

// Read without the user's locale, which may write decimals with a comma.
LinePosition position_of(std::string_view value) {
  const std::size_t blank = value.find(' ');
  if (blank == std::string_view::npos) {
    malformed();
  }
  LinePosition position{number_in(value.substr(0, blank))};
  std::istringstream distances{std::string(value.substr(blank + 1))};
  distances.imbue(std::locale::classic());
  distances >> position.top >> position.bottom;
  // Reading bottom up to the last character sets eof, so "0 72 84.5" passes, while anything after
  // the number leaves eof unset and is refused.
  if (distances.fail() || !distances.eof()) {
    malformed();
  }
  return position;
}

}  // namespace

std::string encode_script_text(const ScriptText& script) {
  std::string bytes;
  append_field(bytes, kText, script.text);
  for (const MarkedHeading& heading : script.marked_headings) {
    append_field(bytes, kHeading, std::to_string(heading.line) + ' ' + heading.scene_number);
  }
  for (const LinePosition& position : script.line_positions) {
    append_field(bytes, kLine, line_field(position));
  }
  return bytes;
}

std::string encode_failure(const EngineError& failure) {
  std::string bytes;
  // The path goes first because decode_script_text throws as soon as it meets the failure field,
  // with the path read so far.
  append_field(bytes, kFailedPath, failure.path().string());
  append_field(bytes, kFailure, failure.reason());
  return bytes;
}

ScriptText decode_script_text(std::string_view bytes) {
  ScriptText script;
  // Tells a script whose text is empty from bytes without a text field.
  bool has_text = false;
  std::string_view failed_path;
  while (!bytes.empty()) {
    const Field field = next_field(bytes);
    if (field.name == kFailedPath) {
      failed_path = field.value;
    } else if (field.name == kFailure) {
      throw EngineError(failed_path, std::string(field.value));
    } else if (field.name == kText) {
      script.text = field.value;
      has_text = true;
    } else if (field.name == kHeading) {
      script.marked_headings.push_back(heading_of(field.value));
    } else if (field.name == kLine) {
      script.line_positions.push_back(position_of(field.value));
    }
  }
  if (!has_text) {
    malformed();
  }
  return script;
}

}  // namespace tavrin
