/*
 * Runs lists of string keys through NaturalGroups and compares the outcome as plain values.
 * groups_of turns each group's item pointers into indices of the input, so a case can state its
 * result as keys with positions, and one comparison checks the order of the groups and of the
 * items within them.
 */
#include "engine/analysis/natural_groups.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavrin {
namespace {

// Each group as its key and the positions of its items, in the groups' order.
std::vector<std::pair<std::string, std::vector<std::size_t>>> groups_of(
    const std::vector<std::string>& keys) {
  std::vector<std::pair<std::string, std::vector<std::size_t>>> groups;
  const NaturalGroups grouped(keys, [](const std::string& key) { return std::string_view(key); });
  for (const auto& group : grouped) {
    std::vector<std::size_t> positions;
    for (const std::string* item : group.items) {
      // The subtraction is valid only because the items point into keys itself, not into copies.
      positions.push_back(static_cast<std::size_t>(item - keys.data()));
    }
    groups.emplace_back(group.key, positions);
  }
  return groups;
}

TEST(NaturalGroups, GroupByKeyInNaturalOrderKeepingFirstAppearanceAmongEqualKeys) {
  using Groups = std::vector<std::pair<std::string, std::vector<std::size_t>>>;
  // 12 and 012 stay separate groups though neither sorts before the other by value; the one met
  // first leads.
  const struct {
    std::vector<std::string> keys;
    Groups groups;
  } cases[] = {
      {{}, {}},
      {{"1", "2", "2", "10"}, {{"1", {0}}, {"2", {1, 2}}, {"10", {3}}}},
      {{"1", "2", "1"}, {{"1", {0, 2}}, {"2", {1}}}},
      {{"10", "9", "2", "9"}, {{"2", {2}}, {"9", {1, 3}}, {"10", {0}}}},
      {{"12", "012", "12"}, {{"12", {0, 2}}, {"012", {1}}}},
      {{"012", "12"}, {{"012", {0}}, {"12", {1}}}},
      {{"3", "12", "012", "4"}, {{"3", {0}}, {"4", {3}}, {"12", {1}}, {"012", {2}}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(groups_of(c.keys), c.groups) << testing::PrintToString(c.keys);
  }
}

}  // namespace
}  // namespace tavrin
