#pragma once

#include <cstddef>
#include <ostream>
#include <span>
#include <vector>

#include "cli/aligned_table.h"
#include "tavrin/scene_facts.h"
#include "tavrin/script_analysis.h"

namespace tavrin::cli {

// The scene list as an aligned table, one line per row under a heading line: the columns
// Scene#, I/E and Location as the window shows them, the row's Pages (marked_pages) and the Page
// where it starts from its facts (parallel to the rows), Parts, and Omitted, which reads "yes" in
// an omitted row. Columns are as wide as their longest cell in code points, counting only cells
// of at most kWidestPaddedCell. Written line by line, without trailing blanks.
void write_scene_table(std::ostream& out, const std::vector<AnalysisRow>& rows,
                       std::span<const SceneFacts> facts);

}  // namespace tavrin::cli
