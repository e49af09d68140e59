#pragma once

#include <algorithm>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/scene_number.h"

namespace tavrin {

// Items that share a key, in the order in which they were given.
template <typename Item>
struct KeyedGroup {
  std::string key;
  std::vector<const Item*> items;
};

// Gathers the items under their keys and orders the groups stably by the natural order of their
// keys, so that groups with equal sort keys (such as "12" and "012") keep the order in which
// their keys first appear. The groups point into items.
//
// Scripts mostly number their scenes in order, with the parts of a scene one after another: while
// each new key comes after the last one in natural order, it cannot have been seen before, and
// the groups need neither an index of their keys nor sorting. The index is built only when a key
// breaks that order.
template <typename Item, typename KeyOf>
std::vector<KeyedGroup<Item>> group_in_natural_order(const std::vector<Item>& items, KeyOf key_of) {
  std::vector<KeyedGroup<Item>> groups;
  std::unordered_map<std::string, std::size_t> index_of_key;
  bool in_order = true;
  for (const Item& item : items) {
    std::string key = key_of(item);
    if (!groups.empty() && groups.back().key == key) {
      groups.back().items.push_back(&item);
      continue;
    }
    if (in_order && (groups.empty() || natural_less(groups.back().key, key))) {
      groups.push_back({std::move(key), {&item}});
      continue;
    }
    if (in_order) {
      in_order = false;
      for (std::size_t i = 0; i < groups.size(); ++i) {
        index_of_key.emplace(groups[i].key, i);
      }
    }
    const auto [found, is_new] = index_of_key.try_emplace(key, groups.size());
    if (is_new) {
      groups.push_back({std::move(key), {}});
    }
    groups[found->second].items.push_back(&item);
  }

  const auto key_less = [](const KeyedGroup<Item>& a, const KeyedGroup<Item>& b) {
    return natural_less(a.key, b.key);
  };
  if (!in_order && !std::is_sorted(groups.begin(), groups.end(), key_less)) {
    std::stable_sort(groups.begin(), groups.end(), key_less);
  }
  return groups;
}

}  // namespace tavrin
