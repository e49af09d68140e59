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
  // The scene's printed length and the page it starts on, as the file states them ("1 2/8",
  // "12A"; a Final Draft file's scene properties); empty where it states none.
  std::string length{};
  std::string page{};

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

// What the furniture of a printed page of a PDF script tells about the page.
struct PageFacts {
  // The page number as printed, without its trailing dot: "12", "12A" for a page inserted after
  // 12; empty where the page prints none.
  std::string label;
  // The stretch of the page that the script's lines may fill, the furniture of its margins left
  // out: the page's length when scenes are measured on it.
  PageStretch text_area{};
  // The revision label printed in the page's margin, its words as printed ("Blue Rev.
  // (11/02/26)", "PINK REVISIONS", a date), and its colour ("Blue", "Pink", "Double Blue" for a
  // second round of blue pages); each empty where the page prints none.
  std::string revision_label{};
  std::string revision_colour{};

  friend bool operator==(const PageFacts&, const PageFacts&) = default;
};

// A line of a script's text that carries a revision mark: in a PDF script, the line beside which
// the page's right margin printed revision asterisks, and how many (a script that marks later
// rounds of revisions with more asterisks prints "**"); in a Final Draft file, a line that holds
// revised text, with the colour of its revision.
struct RevisionMark {
  std::size_t line = 0;  // zero-based line number in the script's text
  std::size_t asterisks = 0;
  // The normalised colour of the revision that marks the line, where the file names it beside
  // the line ("Blue", "Double Pink"); empty where the page's colour tells it, and where the
  // revision names no colour. The PDF reader leaves it empty.
  std::string colour{};

  friend bool operator==(const RevisionMark&, const RevisionMark&) = default;
};

// Where the columns of a PDF script's text stand on its pages: the text's column c, counted in
// characters from the start of its line, from `left` + c * `column` points from the left edge of
// the page as shown. The words stand at their places within the rounding of their gaps to whole
// columns, exactly so for a monospaced script.
struct TextGrid {
  double left = 0, column = 0;

  friend bool operator==(const TextGrid&, const TextGrid&) = default;
};

// A script read as plain text with LF line ends, and the headings and the cues (the lines that
// name the speaker of a speech) that its format marks, in ascending order of line. A plain-text
// or PDF script marks none. A PDF script also gives the position of each line that ends with LF,
// in the order of the lines, and its pages as its reader showed them and what their furniture
// told, both in the order of the pages; other formats give none. A PDF or Final Draft script
// gives its lines that carry revision marks, in ascending order of line, each once.
struct ScriptText {
  std::string text;
  std::vector<MarkedHeading> marked_headings;
  // Need not be named where a script is built.
  std::vector<LinePosition> line_positions{};
  std::vector<PdfPage> pdf_pages{};
  std::vector<PageFacts> page_facts{};
  std::vector<RevisionMark> revision_marks{};
  std::vector<std::size_t> cue_lines{};  // zero-based
  // A PDF script's columns (none for other formats), and where the words of each of its pages
  // stand, its furniture included: from the top of the highest to the foot of the lowest.
  TextGrid grid{};
  std::vector<PageStretch> page_ink{};
};

}  // namespace tavrin
