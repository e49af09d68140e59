#pragma once

#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/analysis/scene_headings.h"
#include "engine/script/scene_number.h"
#include "tavrin/scene_part.h"

namespace tavrin {

// The key of the scene list's row that a heading or a scene part of this scene number belongs to:
// the base number of the scene number, or in auto-numbering the running number itself. It views
// the scene number.
inline std::string_view row_key(std::string_view scene_number, bool has_explicit_numbers) {
  return has_explicit_numbers ? base_number(scene_number) : scene_number;
}

// A script's text cut at its headings (find_scene_headings), in script order, and nowhere else:
// each part runs from its heading to the end of the line before the next one, and is made when it
// is asked for. The lines before the first heading belong to no part.
class SceneCut {
 public:
  SceneCut(std::string_view text, std::span<const SceneHeading> headings)
      : text_(text), headings_(headings) {}

  std::span<const SceneHeading> headings() const { return headings_; }
  // The part that the heading, one of the cut's, begins.
  ScenePart part_of(const SceneHeading& heading) const;

 private:
  std::string_view text_;
  std::span<const SceneHeading> headings_;
};

// Every part of the cut, in script order.
std::vector<ScenePart> cut_scene_parts(std::string_view text,
                                       std::span<const SceneHeading> headings);

// The rows chosen by their keys (row_key) and single parts by their scene numbers, and among
// the parts of those the ones chosen by their scene numbers as written, asked of each scene part
// whether it is among them: preview, export and sides take the parts of the chosen rows through
// it. A key is a base number, or in auto-numbering a running number, while a part chosen alone
// has letters or a part in its number, so the two never meet. Nothing chosen chooses every row,
// and no part number every part of the chosen rows.
class ChosenRows {
 public:
  ChosenRows(std::span<const std::string> chosen, bool has_explicit_numbers,
             std::span<const std::string> part_numbers = {})
      : keys_(chosen.begin(), chosen.end()),
        parts_(part_numbers.begin(), part_numbers.end()),
        has_explicit_numbers_(has_explicit_numbers) {}

  // Whether a heading or a part of this scene number is chosen, with its row or alone.
  bool take_row(std::string_view scene_number) const {
    return keys_.empty() || keys_.contains(std::string(scene_number)) ||
           keys_.contains(std::string(row_key(scene_number, has_explicit_numbers_)));
  }
  // Whether the heading or the part of this scene number is chosen and among the parts taken.
  bool take(std::string_view scene_number) const {
    return take_row(scene_number) && (parts_.empty() || parts_.contains(std::string(scene_number)));
  }

 private:
  std::unordered_set<std::string> keys_, parts_;
  bool has_explicit_numbers_;
};

}  // namespace tavrin
