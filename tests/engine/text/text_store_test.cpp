#include "engine/text/text_store.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/text/text_set.h"

namespace tavrin {
namespace {

// Texts of every size around a block's room, many of them, and the store moved: each view still
// reads its text.
TEST(TextStore, ViewsKeepTheirTextsAsTheStoreGrowsAndMoves) {
  TextStore store;
  std::vector<std::pair<std::string, std::string_view>> kept;
  for (std::size_t i = 0; i < 20000; ++i) {
    std::string text(i % 300, static_cast<char>('a' + i % 26));
    text += std::to_string(i);
    kept.emplace_back(text, store.keep(text));
  }
  const std::string large(std::size_t{1} << 17, 'x');
  kept.emplace_back(large, store.keep(large));
  kept.emplace_back("", store.keep(""));
  const TextStore moved = std::move(store);
  for (const auto& [text, view] : kept) {
    ASSERT_EQ(view, text);
  }
}

TEST(TextSet, HoldsEachTextOnce) {
  TextSet set;
  for (const int round : {0, 1}) {
    for (std::size_t i = 0; i < 50000; ++i) {
      EXPECT_EQ(set.insert("1-10/" + std::to_string(i) + ".txt"), round == 0) << i;
    }
  }
  EXPECT_TRUE(set.insert(""));
  EXPECT_FALSE(set.insert(""));
  EXPECT_TRUE(set.insert("1-10/1.tx"));  // a prefix of a text held is another text
  EXPECT_TRUE(set.insert(std::string(65535, 'y')));
  EXPECT_FALSE(set.insert(std::string(65535, 'y')));
  EXPECT_THROW(set.insert(std::string(65536, 'y')), std::length_error);
}

}  // namespace
}  // namespace tavrin
