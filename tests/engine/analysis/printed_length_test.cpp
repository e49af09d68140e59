// Lengths in eighths and start pages measured on printed pages whose lines stand where the test
// puts them.
#include "engine/analysis/printed_length.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavrin {
namespace {

constexpr double kTop = 72, kRow = 12;

// A printed script built line by line: rows of 12 points from an inch down, blank lines without
// height at the foot of the line above, as the PDF reader places them.
class Pages {
 public:
  // A line of text at the row of the page; a heading when `type_word` is given.
  Pages& line(std::size_t page, int row, std::string_view type_word = {}) {
    const double top = kTop + row * kRow;
    if (!type_word.empty()) {
      headings_.push_back({positions_.size(), "", "", type_word, "ROOM"});
    }
    positions_.push_back({page, top, top + kRow});
    positions_.push_back({page, top + kRow, top + kRow});  // a blank line below it
    return *this;
  }
  // Lines of text at the rows from `first` to `last`.
  Pages& lines(std::size_t page, int first, int last) {
    for (int row = first; row <= last; ++row) {
      line(page, row);
    }
    return *this;
  }

  std::vector<int> eighths(const std::vector<PageFacts>& pages = {}) const {
    std::vector<int> eighths;
    for (const PrintedLength& length : printed_lengths(positions_, headings_, pages)) {
      eighths.push_back(length.eighths);
    }
    return eighths;
  }
  std::vector<std::string> start_pages(const std::vector<PageFacts>& pages = {}) const {
    std::vector<std::string> labels;
    for (const PrintedLength& length : printed_lengths(positions_, headings_, pages)) {
      labels.push_back(length.page);
    }
    return labels;
  }

 private:
  std::vector<LinePosition> positions_;
  std::vector<SceneHeading> headings_;
};

// A title page, then full pages of 54 lines.
Pages feature() {
  Pages pages;
  pages.line(0, 20).line(1, 0, "INT").lines(1, 1, 53);            // one page
  pages.line(2, 0, "INT").lines(2, 2, 26);                        // half a page ...
  pages.line(2, 27, "EXT").lines(2, 28, 53);                      // ... and half a page
  pages.line(3, 0, "INT").lines(3, 1, 53).lines(4, 0, 26);        // across a page break
  pages.line(4, 27, "INT").line(4, 28, "INT").lines(4, 29, 53);   // a heading and no more
  pages.line(5, 0, "OMITTED").line(5, 2, "EXT").lines(5, 3, 28);  // the last scene
  return pages;
}

TEST(PrintedLength, IsTheSceneShareOfEachPageItCovers) {
  EXPECT_EQ(feature().eighths(), (std::vector<int>{8, 4, 4, 12, 1, 4, 0, 4}));
}

// Pages filled half-way down are full pages of their own, but where the reader found that a page
// holds 54 lines, its scenes take their share of those.
TEST(PrintedLength, TakesTheTextAreaOfEachPageWhereItIsKnown) {
  Pages short_pages;
  short_pages.line(0, 0, "INT").lines(0, 1, 6).line(0, 7, "INT").lines(0, 8, 26);
  short_pages.line(1, 0, "INT").lines(1, 1, 26).line(2, 0, "INT").lines(2, 1, 26);
  EXPECT_EQ(short_pages.eighths(), (std::vector<int>{2, 6, 8, 8}));
  const PageFacts full{"", PageStretch{kTop, kTop + 54 * kRow}};
  EXPECT_EQ(short_pages.eighths({full, full, full}), (std::vector<int>{1, 7, 8, 4}));
  // A page whose area is not known takes the one that the pages show.
  EXPECT_EQ(short_pages.eighths({full, {"2", {}}}), (std::vector<int>{1, 7, 8, 8}));
}

// A page without a label is counted from its neighbours' labels: after 2 comes 3, and after 3A 4.
TEST(PrintedLength, StartsOnThePrintedLabelOrElseThePageNumber) {
  EXPECT_EQ(feature().start_pages(),
            (std::vector<std::string>{"2", "3", "3", "4", "5", "5", "6", "6"}));
  EXPECT_EQ(feature().start_pages({{"", {}}, {"1", {}}, {"2", {}}, {"", {}}, {"3A", {}}}),
            (std::vector<std::string>{"1", "2", "2", "3", "3A", "3A", "4", "4"}));
}

}  // namespace
}  // namespace tavrin
