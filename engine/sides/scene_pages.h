#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/analysis/cast.h"
#include "engine/analysis/scene_parts.h"
#include "engine/script/pdf_pages.h"
#include "engine/script/script_text.h"

namespace tavrin {

// The pages on which a line of the chosen parts, given in script order, stands, in page order and
// each once, with the stretches of the lines around them that belong to none of them: the lines
// before the first heading, and the parts that were not chosen. `text` is the script's text, into
// which the parts are views, and `positions` the positions of its lines
// (ScriptText::line_positions).
std::vector<ChosenPage> chosen_pages(std::string_view text, std::span<const LinePosition> positions,
                                     const std::vector<const ScenePart*>& chosen);

// The pages of sides, as chosen_pages gives them for each run of parts in turn, each run's parts
// given in script order, and what is drawn over each page: a mark where each part of its run
// starts (its heading's top) and ends (the foot of its last line), a highlight over each of the
// lines picked out that stands in a part of its run, and in the top margin, above the page's
// words, a header: the header text given, "Scenes" and the numbers of its run's parts that have
// a line on the page, and the page's place among all ("3 of 9").
struct SidesText {
  std::string_view text;  // which the parts view
  std::span<const LinePosition> positions;
  std::span<const PageStretch> page_ink;  // ScriptText::page_ink
  TextGrid grid;
};
std::vector<ChosenPage> sides_pages(const SidesText& script,
                                    const std::vector<std::vector<const ScenePart*>>& runs,
                                    std::span<const LineColumns> picked_out,
                                    const std::string& header);

// The chosen parts in runs of pages: in script order, one run; in the order given, the parts of
// each group of parts in turn, each group in script order, the groups whose pages meet (the last
// page of one is the first of the next) in one run, so that a page shared by two groups next to
// each other shows once.
std::vector<std::vector<const ScenePart*>> page_runs(
    std::string_view text, std::span<const LinePosition> positions,
    const std::vector<std::vector<const ScenePart*>>& groups);

}  // namespace tavrin
