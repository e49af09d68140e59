#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/script_text.h"

namespace tavrin {

// One scene heading of a script. The views point into the script's text.
struct SceneHeading {
  std::size_t line = 0;        // zero-based
  std::string_view text;       // the heading line
  std::string scene_number;    // as written; in auto-numbering the running number
  std::string_view type_word;  // as written; empty for a marked heading that has none
  std::string_view location;
};

struct SceneHeadings {
  std::vector<SceneHeading> headings;  // in script order
  // With explicit numbers, the zero-based lines of the headings without a number: in a shooting
  // script they are secondary headings, part of the scene before them.
  std::vector<std::size_t> unnumbered_lines;
};

// The headings of a script, the one recogniser that the scene list, the export and every other
// cut share. With explicit numbers: the numbered headings and the marked headings that give a
// number. Without: the marked headings and the dash-form headings, or, when the script has no
// dash-form heading, the conventional ones (heading_match.h); they are numbered 1, 2, 3 ...
SceneHeadings find_scene_headings(std::string_view text,
                                  const std::vector<MarkedHeading>& marked_headings,
                                  bool has_explicit_numbers);

inline SceneHeadings find_scene_headings(const ScriptText& script, bool has_explicit_numbers) {
  return find_scene_headings(script.text, script.marked_headings, has_explicit_numbers);
}

}  // namespace tavrin
