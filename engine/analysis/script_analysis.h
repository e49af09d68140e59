#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/analysis/scene_headings.h"
#include "engine/script/script_text.h"
#include "engine/text/text_store.h"
#include "tavrin/script_analysis.h"

namespace tavrin {

// The analysis of a script already read (read_script, script_reading.h): its headings are those of
// find_scene_headings (scene_headings.h), numbered explicitly when the script has at least one
// numbered heading, in script order; they view the script's text and are what a cut of the script
// needs (cut_scene_parts), so that the headings are recognised once. The rows and the headings
// view the script's text, which must stay where it is, and the texts kept here beside it.
struct HeadingAnalysis {
  ScriptAnalysis analysis;
  std::vector<SceneHeading> headings;
  TextStore running_numbers;  // of auto-numbering
  // What the rows show that the script's text does not hold as it stands: a type word with its
  // dot where the heading has none after it, and a row's parts.
  TextStore row_texts;
};
HeadingAnalysis analyze_headings(const ScriptText& script);

}  // namespace tavrin
