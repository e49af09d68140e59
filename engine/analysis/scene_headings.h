#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/script/script_text.h"
#include "engine/text/text_store.h"

namespace tavrin {

// One scene heading of a script. The views point into the script's text, but for a scene number
// that a marked heading gives (a view of it) and a running number (a view into SceneHeadings).
struct SceneHeading {
  std::size_t line = 0;           // zero-based
  std::string_view text;          // the heading line
  std::string_view scene_number;  // as written; in auto-numbering the running number
  std::string_view type_word;     // as written; empty for a marked heading that has none
  std::string_view location;
};

// The words of a heading on the lines below it, where a long heading wraps ("EXT. MIAMI -
// COCONUT GROVE, FL -" over "LATER"): a view of those lines in the script's text.
struct ContinuedLocation {
  std::size_t line = 0;  // the heading's, zero-based
  std::string_view words;
};

struct SceneHeadings {
  std::vector<SceneHeading> headings;  // in script order
  TextStore running_numbers;           // of auto-numbering, which the headings view
  // With explicit numbers, the zero-based lines of the headings without a number: in a shooting
  // script they are secondary headings, part of the scene before them.
  std::vector<std::size_t> unnumbered_lines;
  // The headings that wrap, in script order.
  std::vector<ContinuedLocation> continued_locations;
};

// The headings of a script, the one recogniser that the scene list, the export and every other
// cut share. A script whose format marks its headings has those and no others: with explicit
// numbers the marked headings that give a number, without them every marked heading. Any other
// script has, with explicit numbers, its numbered headings (those without a type word among them
// where their numbers stand in the margin, left of the headings' words); without them its
// dash-form headings, its conventional ones (heading_match.h) where it has no dash-form heading,
// or both where the conventional ones are at least as many. Without explicit numbers the
// headings are numbered 1, 2, 3 ...
SceneHeadings find_scene_headings(const ScriptText& script, bool has_explicit_numbers);

}  // namespace tavrin
