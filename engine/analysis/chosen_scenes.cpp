/*
 * Turns a written list of scene numbers and ranges into items once, on construction, and then
 * answers from those items which scenes of an analysis are chosen. Bad input throws
 * std::invalid_argument while the list is read, so a constructed object holds at least one item.
 * An item is either a number as headings write it, compared as text, or a pair of bounds, compared
 * by value; an empty first bound tells the first kind from the second.
 */
#include "tavrin/chosen_scenes.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_set>

#include "engine/script/scene_number.h"
#include "engine/script/scene_number_grammar.h"
#include "engine/text/ascii_text.h"
#include "engine/text/unicode_text.h"

namespace tavrin {
namespace {

std::invalid_argument bad_list(const std::string& what) {
  return std::invalid_argument(what + "; give scene numbers and ranges such as 12,14-20,5A");
}

// A scene number as headings write it, with letters or a part: 5A, A6, 6-A, 12pt1/2, 12.1. Digits
// alone, of any script, are a plain number, which the list takes in ASCII digits only.
bool is_exact_scene_number(std::string_view item) {
  if (!is_scene_number(item)) {
    return false;
  }
  // One code point that is no digit is enough, so 5A passes; digits of another script alone fail
  // here and end as an error in item_of.
  for (std::size_t offset = 0; offset < item.size();) {
    const unicode::CodePoint c = unicode::decode(item, offset);
    if (!unicode::is_digit(c.value)) {
      return true;
    }
    offset += c.length;
  }
  return false;
}

}  // namespace

ChosenScenes::ChosenScenes(std::string_view list) {
  if (list.empty()) {
    throw bad_list("the list is empty");
  }
  // The bound is inclusive so that a trailing comma counts: "12," leaves begin at 3, the list's
  // size, and the empty item there is refused.
  for (std::size_t begin = 0; begin <= list.size();) {
    const std::size_t end = std::min(list.find(',', begin), list.size());
    items_.push_back(item_of(list.substr(begin, end - begin), list));
    begin = end + 1;
  }
}

ChosenScenes::Item ChosenScenes::item_of(std::string_view item, std::string_view list) {
  if (item.empty()) {
    throw bad_list("an empty item in \"" + std::string(list) + "\"");
  }
  const std::size_t dash = item.find('-');
  const std::string_view first = item.substr(0, dash);
  const std::string_view last = dash == std::string_view::npos ? first : item.substr(dash + 1);
  // Digits on both sides of the first hyphen make a range, as in 14-20; 6-A fails this test and is
  // tried whole as a scene number.
  if (!is_ascii_digits(first) || !is_ascii_digits(last)) {
    if (is_exact_scene_number(item)) {
      return {{}, {}, std::string(item), false};
    }
    throw bad_list("\"" + std::string(item) + "\" is neither a scene number nor a range");
  }
  // A plain number gets the same value as both bounds, so holds needs no case for it.
  Item range{leading_number_value(first), leading_number_value(last), std::string(item),
             dash != std::string_view::npos};
  if (number_less(range.last, range.first)) {
    throw bad_list("the range \"" + std::string(item) + "\" runs backwards");
  }
  return range;
}

bool ChosenScenes::holds(const Item& item, const std::string& value) {
  // Both bounds are inclusive. An exact item has no bounds and holds no value, so contains answers
  // for plain numbers and ranges only.
  return !item.first.empty() && !number_less(value, item.first) && !number_less(item.last, value);
}

bool ChosenScenes::contains(const std::string& value) const {
  return std::any_of(items_.begin(), items_.end(),
                     [&](const Item& item) { return holds(item, value); });
}

SceneChoice ChosenScenes::choose(const ScriptAnalysis& analysis,
                                 std::span<const std::string_view> scene_numbers) const {
  SceneChoice choice;
  // Items may overlap: each key is chosen once, at its first place, so with "12,10-14" scene 12
  // comes before 10.
  std::unordered_set<std::string> taken;
  const auto take = [&](std::string_view key) {
    if (taken.emplace(key).second) {
      choice.chosen.emplace_back(key);
    }
  };
  for (const Item& item : items_) {
    bool found = false;
    if (item.first.empty()) {
      found = std::find(scene_numbers.begin(), scene_numbers.end(), item.written) !=
              scene_numbers.end();
      if (found) {
        take(item.written);
      }
    } else {
      for (const AnalysisRow& row : analysis.rows) {
        if (holds(item, base_number_value(row.scene_number))) {
          take(row.scene_number);
          found = true;
        }
      }
    }
    // A range that finds no scene is passed over in silence; only a single number is reported
    // missing.
    if (!found && !item.range) {
      choice.missing.push_back(item.written);
    }
  }
  return choice;
}

}  // namespace tavrin
