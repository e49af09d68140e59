#pragma once

#include <cstddef>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/aligned_table.h"
#include "tavrin/scene_facts.h"
#include "tavrin/script_analysis.h"

namespace tavrin::cli {

// How a table tells a scene's revision marks: "Pink, 2 lines" (the latest colour), "yes, 1 line"
// where no colour is told, empty for a scene without marks.
std::string revised_text(const RevisionFacts& revisions);

// The heading of the column of revised_text: "Revised" when any scene has marks, else nothing, so
// that the column takes no room.
std::string_view revised_heading(bool any_revised);

// The scene list as an aligned table, one line per row under a heading line: the columns
// Scene#, I/E and Location as the window shows them, the row's Pages (marked_pages) and the Page
// where it starts from its facts (parallel to the rows), Parts, Omitted, which reads "yes" in
// an omitted row, and in a script with revision marks Revised (revised_text). Columns are as wide
// as their longest cell in code points, counting only cells of at most kWidestPaddedCell. Written
// line by line, without trailing blanks.
void write_scene_table(std::ostream& out, const std::vector<AnalysisRow>& rows,
                       std::span<const SceneFacts> facts);

}  // namespace tavrin::cli
