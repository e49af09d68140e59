#include "engine/analysis/eighths.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tavrin {
namespace {

TEST(Eighths, AreWrittenAsProductionsWriteThem) {
  const struct {
    int eighths;
    const char* written;
  } cases[] = {{0, "0"}, {1, "1/8"}, {4, "4/8"}, {7, "7/8"}, {8, "1"}, {11, "1 3/8"}, {24, "3"}};
  for (const auto& c : cases) {
    EXPECT_EQ(written_eighths(c.eighths), c.written);
    EXPECT_EQ(eighths_of(c.written), c.eighths) << c.written;
  }
}

// As scene properties give them, blanks and all, and what they never mean.
TEST(Eighths, AreReadFromWrittenLengths) {
  const struct {
    const char* written;
    std::optional<int> eighths;
  } cases[] = {{" 1  2 / 8 ", 10},        {"10/8", 10},           {"0", 0},
               {"", std::nullopt},        {"1.25", std::nullopt}, {"3/4", std::nullopt},
               {"1 2/8 3", std::nullopt}, {"-1/8", std::nullopt}, {"one", std::nullopt},
               {"1 /8/8", std::nullopt}};
  for (const auto& c : cases) {
    EXPECT_EQ(eighths_of(c.written), c.eighths) << '"' << c.written << '"';
  }
}

// The mark stands before estimated lengths, a scene's and a total's, but never before the 0 of an
// omitted scene, whose length is known whatever its page.
TEST(Eighths, EstimatedLengthsAreMarked) {
  const struct {
    int eighths;
    const char* pages;
    bool estimated;
    const char* marked;
  } cases[] = {{11, "1 3/8", true, "~1 3/8"},
               {11, "1 3/8", false, "1 3/8"},
               {10, "10/8", true, "~10/8"},
               {0, "0", true, "0"}};
  for (const auto& c : cases) {
    SceneFacts scene;
    scene.eighths = c.eighths;
    scene.pages = c.pages;
    scene.estimated = c.estimated;
    EXPECT_EQ(marked_pages(scene), c.marked);
  }
  EXPECT_EQ(marked_total(34, true), "~4 2/8");
  EXPECT_EQ(marked_total(34, false), "4 2/8");
  EXPECT_EQ(marked_total(0, true), "0");
}

}  // namespace
}  // namespace tavrin
