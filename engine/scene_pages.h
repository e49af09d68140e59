#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "engine/scene_export.h"
#include "engine/script_text.h"

namespace tavrin {

// A stretch of a page, in points from the top of the page as shown.
struct PageStretch {
  double top = 0, bottom = 0;

  friend bool operator==(const PageStretch&, const PageStretch&) = default;
};

// A page of a PDF script that holds some of the chosen scene parts, and the stretches of it that
// hold text of no chosen part.
struct ChosenPage {
  std::size_t page = 0;  // zero-based
  std::vector<PageStretch> struck;

  friend bool operator==(const ChosenPage&, const ChosenPage&) = default;
};

// The pages on which a line of the chosen parts, given in script order, stands, in page order and
// each once, with the stretches of the lines around them that belong to none of them: the lines
// before the first heading, and the parts that were not chosen. `text` is the script's text, into
// which the parts are views, and `positions` the positions of its lines
// (ScriptText::line_positions).
std::vector<ChosenPage> chosen_pages(std::string_view text, std::span<const LinePosition> positions,
                                     const std::vector<const ScenePart*>& chosen);

}  // namespace tavrin
