#pragma once

#include <QString>

#include "tavrin/script_analysis.h"

namespace tavrin {

// Lower case by the full Unicode mapping, not tied to the user's language: "CAFÉ" gives "café",
// "İ" gives "i" with a combining dot, a final capital sigma gives "ς".
QString lower_case(const QString& text);

// The row's four display texts, each lowered, joined with one blank between neighbours.
QString searchable_text(const AnalysisRow& row);

}  // namespace tavrin
