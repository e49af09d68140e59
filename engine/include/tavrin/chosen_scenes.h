#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tavrin/script_analysis.h"

namespace tavrin {

// What a list of scenes chooses in a script: the keys of the scene list's rows whose parts are
// all chosen and the scene numbers of single parts chosen, in the order of the list, each once;
// and the numbers of the list that the script does not have, as written.
struct SceneChoice {
  std::vector<std::string> chosen;
  std::vector<std::string> missing;
};

// The scenes that a list of scene numbers and inclusive ranges separated by commas chooses
// ("12,14-20,5A"), as the command line's --scenes takes it. A plain number or a range chooses
// each row by the value of its base number, however many digits it has, so 12 chooses "012",
// "12A", "A12" and "12pt1/2" as well; a scene number with letters or a part (5A, A6, 6-A,
// 12pt1/2, 12.1) chooses that scene part alone, as written.
class ChosenScenes {
 public:
  // Throws std::invalid_argument saying what is wrong with the list.
  explicit ChosenScenes(std::string_view list);

  // Whether a plain number or a range holds the value; value: ASCII digits without leading zeros.
  bool contains(const std::string& value) const;

  // What the list chooses among the rows of the analysis and its parts, whose scene numbers
  // (ScenePart::scene_number) are given in script order. A plain number or an exact scene number
  // that nothing matches is missing; a range may hold gaps.
  SceneChoice choose(const ScriptAnalysis& analysis,
                     std::span<const std::string_view> scene_numbers) const;

 private:
  struct Item {
    std::string first, last;  // values as contains() takes them; empty for a scene number
    std::string written;      // as the list gives it
    bool range = false;
  };
  static Item item_of(std::string_view item, std::string_view list);
  static bool holds(const Item& item, const std::string& value);

  std::vector<Item> items_;
};

}  // namespace tavrin
