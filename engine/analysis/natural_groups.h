#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <span>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/script/scene_number.h"
#include "tavrin/indexed_iterator.h"

namespace tavrin {

// Items that share a key, in the order in which they were given.
template <typename Item>
struct KeyedGroup {
  std::string_view key;
  std::span<const Item* const> items;
};

// Items gathered under their keys, the groups ordered stably by the natural order of their keys,
// so that groups with equal sort keys (such as "12" and "012") keep the order in which their keys
// first appear. The groups point into the items, and key_of(item) views the item itself, so that
// a script of a million scenes keeps no key and no list per group: each group is the run of its
// items in one list of them all, and its key is asked of its first item.
//
// Scripts mostly number their scenes in order, with the parts of a scene one after another: while
// each new key comes after the last one in natural order, it cannot have been seen before, and
// the groups need neither an index of their keys nor sorting. The index is built only when a key
// breaks that order.
template <typename Item, typename KeyOf>
class NaturalGroups {
 public:
  NaturalGroups(const std::vector<Item>& items, KeyOf key_of)
      : NaturalGroups(
            items.size(), [&items](std::size_t i) { return &items[i]; }, key_of) {}
  // The same for items chosen from elsewhere; they must outlive the groups.
  NaturalGroups(std::span<const Item* const> items, KeyOf key_of)
      : NaturalGroups(
            items.size(), [items](std::size_t i) { return items[i]; }, key_of) {}

  std::size_t size() const { return starts_.empty() ? 0 : starts_.size() - 1; }

  KeyedGroup<Item> operator[](std::size_t group) const {
    const std::span<const Item* const> items(members_.data() + starts_[group],
                                             starts_[group + 1] - starts_[group]);
    return {key_of_(*items.front()), items};
  }

  // The groups in order, each made when it is asked for.
  using iterator = IndexedIterator<NaturalGroups, KeyedGroup<Item>>;
  iterator begin() const { return {this, 0}; }
  iterator end() const { return {this, size()}; }

 private:
  struct Gathered {
    std::vector<std::size_t> first_items;  // of each group
    bool in_order = true;                  // the groups came in the natural order of their keys
  };

  // The groups of `count` items, item(i) the one at i.
  template <typename ItemAt>
  NaturalGroups(std::size_t count, ItemAt item, KeyOf key_of) : key_of_(key_of) {
    std::vector<std::uint32_t> group_of(count);
    const Gathered gathered = gather(count, item, group_of);
    const std::vector<std::size_t>& first_items = gathered.first_items;
    const std::vector<std::uint32_t> rank = ranks(item, gathered);
    starts_.assign(first_items.size() + 1, 0);
    for (const std::uint32_t group : group_of) {
      ++starts_[rank[group] + 1];
    }
    std::partial_sum(starts_.begin(), starts_.end(), starts_.begin());
    std::vector<std::uint32_t> next(starts_.begin(), starts_.end() - 1);
    members_.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
      members_[next[rank[group_of[i]]]++] = item(i);
    }
  }

  // Tells each item's group, numbered in order of first appearance.
  template <typename ItemAt>
  Gathered gather(std::size_t count, ItemAt item, std::vector<std::uint32_t>& group_of) const {
    std::vector<std::size_t> first_items;
    std::unordered_map<std::string_view, std::uint32_t> index_of_key;
    bool in_order = true;
    const auto new_group = [&first_items](std::size_t index) {
      first_items.push_back(index);
      return static_cast<std::uint32_t>(first_items.size() - 1);
    };
    for (std::size_t i = 0; i < count; ++i) {
      const std::string_view key = key_of_(*item(i));
      const std::string_view last =
          first_items.empty() ? std::string_view() : key_of_(*item(first_items.back()));
      if (!first_items.empty() && last == key) {
        group_of[i] = static_cast<std::uint32_t>(first_items.size() - 1);
      } else if (in_order && (first_items.empty() || natural_less(last, key))) {
        group_of[i] = new_group(i);
      } else {
        if (in_order) {
          in_order = false;
          for (std::uint32_t group = 0; group < first_items.size(); ++group) {
            index_of_key.emplace(key_of_(*item(first_items[group])), group);
          }
        }
        const auto [found, is_new] =
            index_of_key.try_emplace(key, static_cast<std::uint32_t>(first_items.size()));
        group_of[i] = is_new ? new_group(i) : found->second;
      }
    }
    return {std::move(first_items), in_order};
  }

  // The place of each group in the natural order of the keys.
  template <typename ItemAt>
  std::vector<std::uint32_t> ranks(ItemAt item, const Gathered& gathered) const {
    const std::vector<std::size_t>& first_items = gathered.first_items;
    std::vector<std::uint32_t> order(first_items.size());
    std::iota(order.begin(), order.end(), 0);
    const auto key_less = [&](std::uint32_t a, std::uint32_t b) {
      return natural_less(key_of_(*item(first_items[a])), key_of_(*item(first_items[b])));
    };
    if (!gathered.in_order && !std::is_sorted(order.begin(), order.end(), key_less)) {
      std::stable_sort(order.begin(), order.end(), key_less);
    }
    std::vector<std::uint32_t> rank(order.size());
    for (std::uint32_t place = 0; place < order.size(); ++place) {
      rank[order[place]] = place;
    }
    return rank;
  }

  KeyOf key_of_;
  std::vector<const Item*> members_;   // group after group
  std::vector<std::uint32_t> starts_;  // where each group begins in members_, and the end
};

}  // namespace tavrin
