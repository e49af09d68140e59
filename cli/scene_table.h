#pragma once

#include <cstddef>
#include <ostream>
#include <span>
#include <vector>

#include "tavrin/scene_facts.h"
#include "tavrin/script_analysis.h"

namespace tavrin::cli {

// A cell wider than this many code points, as wide as a terminal or wider, widens no column:
// it stands unpadded, so that one long location does not pad every other line to its width.
inline constexpr std::size_t kWidestPaddedCell = 100;

// The scene list as an aligned table, one line per row under a heading line: the columns
// Scene#, I/E and Location as the window shows them, the row's Pages (marked_pages) and the Page
// where it starts from its facts (parallel to the rows), Parts, and Omitted, which reads "yes" in
// an omitted row. Columns are as wide as their longest cell in code points, counting only cells
// of at most kWidestPaddedCell. Written line by line, without trailing blanks.
void write_scene_table(std::ostream& out, const std::vector<AnalysisRow>& rows,
                       std::span<const SceneFacts> facts);

}  // namespace tavrin::cli
