#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/pdf_pages.h"
#include "engine/scene_headings.h"
#include "engine/script_text.h"

namespace tavrin {

// A printed page of a script, as far as the lengths of its scenes need it.
struct PrintedPageFacts {
  // The page's label as printed, without its trailing dot ("12", "12A"); empty where none is.
  std::string label;
  // The stretch of the page that the script's text fills when the page is full, in points from
  // the top of the page as shown (ScriptText::line_positions); none where it is not known.
  std::optional<PageStretch> text_area;

  friend bool operator==(const PrintedPageFacts&, const PrintedPageFacts&) = default;
};

// A heading's scene as printed: its length and the page where the heading stands.
struct PrintedLength {
  int eighths = 0;
  std::string page;

  friend bool operator==(const PrintedLength&, const PrintedLength&) = default;
};

// The length of each heading's scene and its page, measured on the printed pages where the lines
// stand (`positions`, ScriptText::line_positions). A scene runs from the top of its heading to
// the top of the next heading, or, for the last one, to the foot of its last line; on each page
// that it covers it takes its share of the page's text area, a page being eight eighths, and the
// shares summed are rounded to the nearest eighth. Every scene is at least 1/8 but an omitted
// one, which is 0. The page is the label of the heading's page, or where none is known, the
// page's number counted from 1. A page's text area, where `pages` does not give it, is the one
// that the script's pages show: from the top of most pages' first lines to the foot of the
// lowest last line of a page, the title pages and the last page left out.
std::vector<PrintedLength> printed_lengths(std::span<const LinePosition> positions,
                                           std::span<const SceneHeading> headings,
                                           std::span<const PrintedPageFacts> pages = {});

}  // namespace tavrin
