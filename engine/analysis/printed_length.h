#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/analysis/scene_headings.h"
#include "engine/script/pdf_pages.h"
#include "engine/script/script_text.h"

namespace tavrin {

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
// page's number counted from 1. A page's text area, where `pages` (ScriptText::page_facts) gives
// none that is higher than it is naught, is the one
// that the script's pages show: from the top of most pages' first lines to the foot of the
// lowest last line of a page, the title pages and the last page left out.
std::vector<PrintedLength> printed_lengths(std::span<const LinePosition> positions,
                                           std::span<const SceneHeading> headings,
                                           std::span<const PageFacts> pages = {});

// Where the scenes of a script stand that was set on pages whose text areas are all known (as
// standard pages are): the place of each heading's line, and of the last line with text.
struct HeadingPlaces {
  std::vector<LinePosition> headings;  // one per heading, in order
  LinePosition last_text;
};

// The lengths and pages as printed_lengths measures them, from those places alone.
std::vector<PrintedLength> printed_lengths(const HeadingPlaces& places,
                                           std::span<const SceneHeading> headings,
                                           std::span<const PageFacts> pages);

}  // namespace tavrin
