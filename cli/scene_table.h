#pragma once

#include <string>
#include <vector>

#include "engine/analysis.h"

namespace tavrin::cli {

// The scene list as an aligned table, one line per row under a heading line: the columns
// Scene#, I/E, Location and Parts as the window shows them, and Omitted, which reads "yes" in
// an omitted row. Columns are as wide as their longest cell in code points.
std::string scene_table(const std::vector<AnalysisRow>& rows);

}  // namespace tavrin::cli
