#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/script/pdf_pages.h"

namespace tavrin {

// A scene heading that the script's format marks as one (a Final Draft "Scene Heading"
// paragraph, a Fountain heading), whatever its words.
struct MarkedHeading {
  std::size_t line = 0;      // zero-based line number in the script's text
  std::string scene_number;  // as the file gives it; empty when it gives none

  friend bool operator==(const MarkedHeading&, const MarkedHeading&) = default;
};

// Where a line of a PDF script's text stands on the printed page: the zero-based page and the
// vertical extent, in points from the top of the page as shown. A line that the reader left
// blank has no height and stands at the foot of the line above it.
struct LinePosition {
  std::size_t page = 0;
  double top = 0, bottom = 0;

  friend bool operator==(const LinePosition&, const LinePosition&) = default;
};

// A script read as plain text with LF line ends, and the headings that its format marks, in
// ascending order of line. A plain-text script marks none. A PDF script also gives the position
// of each line that ends with LF, in the order of the lines, and its pages as its reader showed
// them, in their order; other formats give none.
struct ScriptText {
  std::string text;
  std::vector<MarkedHeading> marked_headings;
  // Need not be named where a script is built.
  std::vector<LinePosition> line_positions{};
  std::vector<PdfPage> pdf_pages{};
};

}  // namespace tavrin
