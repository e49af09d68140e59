#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/analysis/printed_length.h"
#include "engine/analysis/scene_headings.h"
#include "engine/script/script_text.h"

namespace tavrin {

// A script set on standard screenplay pages, for the scripts that come without printed pages:
// where each heading's line and the last line with text would stand (as
// ScriptText::line_positions gives them for a PDF), and the pages, numbered from 1.
struct StandardPages {
  HeadingPlaces places;
  std::vector<PageFacts> pages;
};

// The script from its first heading on, set on US Letter pages in 12-point Courier, six lines to
// the inch between margins of an inch at the top and the bottom (54 lines), as screenwriting
// programs set it: each line of the text at its element's width, wrapped where it is longer
// (action and headings 60 characters, dialogue 35, parentheticals 25, the speech being the lines
// right under a cue), two blank lines before a heading and the text's own blank lines elsewhere,
// none at the head of a page. A heading is kept with two lines after it and a cue with two lines
// of its speech; a speech broken across pages takes a line for (MORE) at the foot and one for
// the repeated cue at the head. The lines before the first heading stand at the head of the
// first page, without height.
StandardPages standard_pages(std::string_view text, std::span<const SceneHeading> headings,
                             std::span<const std::size_t> cue_lines);

class StandardPagesMaker;

// standard_pages of a text whose lines come one after another, each with whether it is a cue, as
// a pass that finds the cues (find_cues) tells them.
class StandardPageSetter {
 public:
  explicit StandardPageSetter(std::span<const SceneHeading> headings);
  ~StandardPageSetter();
  StandardPageSetter(const StandardPageSetter&) = delete;
  StandardPageSetter& operator=(const StandardPageSetter&) = delete;

  // The text's next line, from its first.
  void line(std::string_view line, bool is_cue);
  StandardPages pages() &&;

 private:
  std::unique_ptr<StandardPagesMaker> maker_;
  std::optional<std::pair<std::string_view, bool>> held_;
  std::size_t index_ = 0;
};

}  // namespace tavrin
