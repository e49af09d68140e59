#pragma once

#include <span>
#include <string>
#include <string_view>

namespace tavrin {

// The script from one of its headings up to the next.
struct ScenePart {
  std::string_view scene_number;  // as written; in auto-numbering the running number
  std::string_view text;          // its lines joined with LF, heading first: a view into the script
  std::string_view type_word;     // as written
};

// What stands between two parts shown or written one after the other, as in a scene file.
inline constexpr std::string_view kPartSeparator = "\n\n";

// The parts' texts, kPartSeparator between neighbours.
std::string joined_parts(std::span<const ScenePart> parts);

}  // namespace tavrin
