#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/analysis/script_analysis.h"

namespace tavrin::cli {

// The scenes that --scenes names: numbers and inclusive ranges separated by commas ("12,14-20").
// Numbers compare by value, however many digits they have, so 12 names "012" as well.
class SceneSelection {
 public:
  // Throws std::invalid_argument saying what is wrong with the list.
  explicit SceneSelection(std::string_view list);

  // value: ASCII digits without leading zeros, as leading_number_value gives it.
  bool contains(const std::string& value) const;

  // The keys of the scene list's rows whose number the selection contains, in the list's order.
  std::vector<std::string> chosen_rows(const ScriptAnalysis& analysis) const;

 private:
  struct Range {
    std::string first, last;  // values as contains() takes them
  };
  static Range range_of(std::string_view item, std::string_view list);

  std::vector<Range> ranges_;
};

}  // namespace tavrin::cli
