#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/analysis/script_analysis.h"
#include "engine/script/script_text.h"
#include "tavrin/draft_comparison.h"

namespace tavrin {

// A scene part of a draft as a comparison takes it: its number, its words and what a breakdown
// lists of it. Its views point into the draft's text, which must outlive it.
struct DraftScene {
  std::string_view scene_number;
  bool omitted = false;
  // The heading's type word and location, its words without the scene numbers around them.
  std::string_view type_word, location;
  std::string_view body;  // the part's lines after its heading
  std::string set, time_of_day;
  int eighths = 0;
  std::string pages{};  // the length as SceneFacts writes it
};

// The scene parts of an analysed script in script order.
std::vector<DraftScene> draft_scenes(const ScriptText& script, const HeadingAnalysis& found);

// Compares two drafts scene by scene, whatever formats they were read from: their words, not
// their lines, are compared, lower-cased, and the marks of a speech broken across pages
// ("(MORE)", "(CONT'D)") are no words. A scene keeps its number when its text is alike under the
// same number, and is renumbered when its text is alike under another (four in five of their
// pairs of neighbouring words the same) where its own number now holds another text or none.
// Lines changed count the lines of either draft that hold a word which the other lacks at that
// place, of whichever draft has more.
DraftComparison compare_drafts(std::span<const DraftScene> older,
                               std::span<const DraftScene> newer);

}  // namespace tavrin
