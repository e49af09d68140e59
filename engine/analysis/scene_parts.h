#pragma once

#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/analysis/scene_headings.h"
#include "engine/script/scene_number.h"

namespace tavrin {

// The script from one of its headings up to the next.
struct ScenePart {
  std::string_view scene_number;  // as written; in auto-numbering the running number
  std::string_view text;          // its lines joined with LF, heading first: a view into the script
  std::string_view type_word;     // as written
};

// The key of the scene list's row that a heading or a scene part of this scene number belongs to:
// the base number of the scene number, or in auto-numbering the running number itself. It views
// the scene number.
inline std::string_view row_key(std::string_view scene_number, bool has_explicit_numbers) {
  return has_explicit_numbers ? base_number(scene_number) : scene_number;
}

// Cuts the script's text at its headings (find_scene_headings), in script order, and nowhere
// else: each part runs from its heading to the end of the line before the next one. The lines
// before the first heading belong to no part.
std::vector<ScenePart> cut_scene_parts(std::string_view text,
                                       std::span<const SceneHeading> headings);

// The rows chosen by their keys (row_key), asked of each scene part whether its row is among
// them: preview, export and sides take the parts of the chosen rows through it. No key chooses
// every row.
class ChosenRows {
 public:
  ChosenRows(std::span<const std::string> row_keys, bool has_explicit_numbers)
      : keys_(row_keys.begin(), row_keys.end()), has_explicit_numbers_(has_explicit_numbers) {}

  bool take(const ScenePart& part) const {
    return keys_.empty() ||
           keys_.contains(std::string(row_key(part.scene_number, has_explicit_numbers_)));
  }

 private:
  std::unordered_set<std::string> keys_;
  bool has_explicit_numbers_;
};

}  // namespace tavrin
