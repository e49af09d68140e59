/*
 * Turns a ScriptText into a run of named fields and back, so that a script read in one process can
 * be rebuilt in another. The encoder writes one field for the text, one for the grid and one for
 * each element of the lists it carries; the decoder walks the fields and picks by name how each
 * value is parsed. The two sides share the names and the layout of each value, so a change to
 * either, or a new member of ScriptText to carry, must be made in both.
 */
#include "engine/reading/pdf/script_text_encoding.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>

namespace tavrin {
namespace {

constexpr std::string_view kText = "text", kHeading = "heading", kLine = "line", kPage = "page",
                           kPageFacts = "page_facts", kRevisionMark = "revision_mark",
                           kGrid = "grid", kPageInk = "page_ink";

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

// "{top} {bottom}\n{label}\n{revision label}\n{revision colour}": the texts hold no LF, as the
// words of a line do not.
std::string page_facts_field(const PageFacts& facts) {
  return decimals({facts.text_area.top, facts.text_area.bottom}) + '\n' + facts.label + '\n' +
         facts.revision_label + '\n' + facts.revision_colour;
}

PageFacts page_facts_of(std::string_view value) {
  std::array<std::string_view, 4> parts;
  // Three line feeds part the four texts, so the loop cuts three and leaves the last: "72
  // 720\n5\n\n" gives the area "72 720", the label "5" and two empty texts.
  for (std::size_t part = 0; part + 1 < parts.size(); ++part) {
    const std::size_t end = value.find('\n');
    if (end == std::string_view::npos) {
      malformed_fields();
    }
    parts[part] = value.substr(0, end);
    value.remove_prefix(end + 1);
  }
  parts.back() = value;
  // A fourth line feed would end up inside the colour, so the field is refused.
  if (value.find('\n') != std::string_view::npos) {
    malformed_fields();
  }
  std::array<double, 2> area{};
  read_decimals(parts[0], area);
  // The area comes first in the field but second in PageFacts.
  return {std::string(parts[1]), {area[0], area[1]}, std::string(parts[2]), std::string(parts[3])};
}

// "{line} {asterisks}"
RevisionMark revision_mark_of(std::string_view value) {
  const std::size_t line = leading_whole_number(value);
  return {line, whole_number(value)};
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
  for (const PageFacts& facts : script.page_facts) {
    append_field(bytes, kPageFacts, page_facts_field(facts));
  }
  for (const RevisionMark& mark : script.revision_marks) {
    append_field(bytes, kRevisionMark,
                 std::to_string(mark.line) + ' ' + std::to_string(mark.asterisks));
  }
  append_field(bytes, kGrid, decimals({script.grid.left, script.grid.column}));
  for (const PageStretch& ink : script.page_ink) {
    append_field(bytes, kPageInk, decimals({ink.top, ink.bottom}));
  }
  return bytes;
}

ScriptText decode_script_text(std::string_view bytes) {
  ScriptText script;
  bool has_text = false;
  Fields fields(bytes);
  // Repeated fields are appended as they come, which keeps each list in its encoded order; a field
  // of any other name is passed over.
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
    } else if (field->name == kPageFacts) {
      script.page_facts.push_back(page_facts_of(field->value));
    } else if (field->name == kRevisionMark) {
      script.revision_marks.push_back(revision_mark_of(field->value));
    } else if (field->name == kGrid) {
      std::array<double, 2> grid{};
      read_decimals(field->value, grid);
      script.grid = {grid[0], grid[1]};
    } else if (field->name == kPageInk) {
      std::array<double, 2> ink{};
      read_decimals(field->value, ink);
      script.page_ink.push_back({ink[0], ink[1]});
    }
  }
  // The encoder writes the text field even for an empty script, so a missing one, unlike an empty
  // one, means that the bytes hold no script.
  if (!has_text) {
    malformed_fields();
  }
  return script;
}

}  // namespace tavrin
