#pragma once

#include <algorithm>
#include <numeric>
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
template <typename Item, typename KeyOf>
std::vector<KeyedGroup<Item>> group_in_natural_order(const std::vector<Item>& items, KeyOf key_of) {
  std::vector<KeyedGroup<Item>> groups;
  std::unordered_map<std::string, std::size_t> index_of_key;
  for (const Item& item : items) {
    std::string key = key_of(item);
    const auto [found, is_new] = index_of_key.try_emplace(key, groups.size());
    if (is_new) {
      groups.push_back({std::move(key), {}});
    }
    groups[found->second].items.push_back(&item);
  }

  std::vector<NaturalSortKey> sort_keys;
  sort_keys.reserve(groups.size());
  for (const KeyedGroup<Item>& group : groups) {
    sort_keys.push_back(natural_sort_key(group.key));
  }
  std::vector<std::size_t> order(groups.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return sort_keys[a] < sort_keys[b]; });

  std::vector<KeyedGroup<Item>> sorted;
  sorted.reserve(groups.size());
  for (const std::size_t index : order) {
    sorted.push_back(std::move(groups[index]));
  }
  return sorted;
}

}  // namespace tavrin
