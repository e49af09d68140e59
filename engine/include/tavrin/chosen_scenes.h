#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tavrin/script_analysis.h"

namespace tavrin {

// The scenes that a list of numbers and inclusive ranges separated by commas chooses
// ("12,14-20"), as the command line's --scenes takes it: each scene by the value of its base
// number, however many digits it has, so 12 chooses "012", "12A", "A12" and "12pt1/2" as well.
class ChosenScenes {
 public:
  // Throws std::invalid_argument saying what is wrong with the list.
  explicit ChosenScenes(std::string_view list);

  // value: ASCII digits without leading zeros.
  bool contains(const std::string& value) const;

  // The keys of the scene list's rows whose number is chosen, in the list's order.
  std::vector<std::string> chosen_rows(const ScriptAnalysis& analysis) const;

 private:
  struct Range {
    std::string first, last;  // values as contains() takes them
  };
  static Range range_of(std::string_view item, std::string_view list);

  std::vector<Range> ranges_;
};

}  // namespace tavrin
