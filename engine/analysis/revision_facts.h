#pragma once

#include <span>
#include <vector>

#include "engine/analysis/scene_headings.h"
#include "engine/script/script_text.h"
#include "tavrin/revisions.h"

namespace tavrin {

// The revision marks of each heading's scene part, the headings being those of the script's
// analysis, in script order: the marks (ScriptText::revision_marks) from the heading's line up to
// the next heading's, so that the lines before the first heading belong to no scene. A mark's
// colour is its own where the file names it (Final Draft), else that of its page: the page's
// revision colour, or, in a script whose marks count the rounds of revisions in asterisks ("*"
// for the first colour that its pages print after White, "**" for the second), the colour of
// that round.
std::vector<RevisionFacts> part_revisions(const ScriptText& script,
                                          std::span<const SceneHeading> headings);

// Adds the revisions of a part to those of its row: their lines summed, their colours together.
void add_revisions(RevisionFacts& row, const RevisionFacts& part);

}  // namespace tavrin
