#include "tavrin/chosen_scenes.h"

#include <stdexcept>

#include "engine/script/scene_number.h"
#include "engine/text/ascii_text.h"

namespace tavrin {
namespace {

std::invalid_argument bad_list(const std::string& what) {
  return std::invalid_argument(what + "; give scene numbers and ranges such as 12,14-20");
}

}  // namespace

ChosenScenes::ChosenScenes(std::string_view list) {
  if (list.empty()) {
    throw bad_list("the list is empty");
  }
  for (std::size_t begin = 0; begin <= list.size();) {
    const std::size_t end = std::min(list.find(',', begin), list.size());
    ranges_.push_back(range_of(list.substr(begin, end - begin), list));
    begin = end + 1;
  }
}

ChosenScenes::Range ChosenScenes::range_of(std::string_view item, std::string_view list) {
  if (item.empty()) {
    throw bad_list("an empty item in \"" + std::string(list) + "\"");
  }
  const std::size_t dash = item.find('-');
  const std::string_view first = item.substr(0, dash);
  const std::string_view last = dash == std::string_view::npos ? first : item.substr(dash + 1);
  if (!is_ascii_digits(first) || !is_ascii_digits(last)) {
    throw bad_list("\"" + std::string(item) + "\" is neither a number nor a range");
  }
  Range range{leading_number_value(first), leading_number_value(last)};
  if (number_less(range.last, range.first)) {
    throw bad_list("the range \"" + std::string(item) + "\" runs backwards");
  }
  return range;
}

bool ChosenScenes::contains(const std::string& value) const {
  return std::any_of(ranges_.begin(), ranges_.end(), [&](const Range& range) {
    return !number_less(value, range.first) && !number_less(range.last, value);
  });
}

std::vector<std::string> ChosenScenes::chosen_rows(const ScriptAnalysis& analysis) const {
  std::vector<std::string> rows;
  for (const AnalysisRow& row : analysis.rows) {
    if (contains(base_number_value(row.scene_number))) {
      rows.emplace_back(row.scene_number);
    }
  }
  return rows;
}

}  // namespace tavrin
