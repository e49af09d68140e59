#include "engine/reading/pdf/script_text_encoding.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>

namespace tavrin {
namespace {

constexpr std::string_view kText = "text", kHeading = "heading", kLine = "line", kPage = "page";

// "{line} {scene number}"
MarkedHeading heading_of(std::string_view value) {
  const std::size_t line = leading_whole_number(value);
  return {line, std::string(value)};
}

// "{page} {top} {bottom}"
std::string line_field(const LinePosition& position) {
  return std::to_string(position.page) + ' ' + decimals({position.top, position.bottom});
}

LinePosition position_of(std::string_view value) {
  const std::size_t page = leading_whole_number(value);
  std::array<double, 2> extent{};
  read_decimals(value, extent);
  return {page, extent[0], extent[1]};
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
  for (const PdfPage& page : script.pdf_pages) {
    append_field(bytes, kPage, pdf_page_value(page));
  }
  return bytes;
}

ScriptText decode_script_text(std::string_view bytes) {
  ScriptText script;
  bool has_text = false;
  Fields fields(bytes);
  while (const std::optional<Field> field = fields.next()) {
    if (field->name == kText) {
      script.text = field->value;
      has_text = true;
    } else if (field->name == kHeading) {
      script.marked_headings.push_back(heading_of(field->value));
    } else if (field->name == kLine) {
      script.line_positions.push_back(position_of(field->value));
    } else if (field->name == kPage) {
      script.pdf_pages.push_back(pdf_page_of(field->value));
    }
  }
  if (!has_text) {
    malformed_fields();
  }
  return script;
}

}  // namespace tavrin
