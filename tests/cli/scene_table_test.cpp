/*
 * Checks the text that write_scene_table prints against whole expected tables. length makes the
 * facts of one row, and table_of pairs facts with rows by position, then returns the printed text.
 * The cases cover column widths, the marks for omitted rows and estimated lengths, an empty list,
 * and cells at and past kWidestPaddedCell.
 */
#include "cli/scene_table.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace tavrin::cli {
namespace {

SceneFacts length(int eighths, const std::string& pages, const std::string& page, bool estimated) {
  SceneFacts facts;
  facts.eighths = eighths;
  facts.pages = pages;
  facts.page = page;
  facts.estimated = estimated;
  return facts;
}

// Rows without facts of their own (none were given) show no length.
std::string table_of(const std::vector<AnalysisRow>& rows, std::vector<SceneFacts> facts = {}) {
  // Fills up with default facts, so that each row has an entry at its own index.
  facts.resize(rows.size());
  std::ostringstream out;
  write_scene_table(out, rows, facts);
  return out.str();
}

TEST(SceneTable, AlignsColumnsByCodePointsAndMarksOmittedRows) {
  const std::vector<AnalysisRow> rows = {
      {"1", "INT.", "CAF\u00c9 - DAY", "", false},
      {"2", "EXT.", "GARDEN - NIGHT", "2, 2A", false},
      {"3", "", "OMITTED", "", true},
      {"100000000000000000000", "int./ext.", "\u0645\u0637\u0628\u062e", "", false},
  };
  // The first location is 10 code points but 11 bytes in UTF-8, and the widest is 14, so it gets 4
  // spaces of padding and 2 between columns. Counted in bytes it would come out one space short.
  EXPECT_EQ(table_of(rows, {length(11, "1 3/8", "1", false), length(4, "4/8", "2A", false),
                            length(0, "0", "2A", true), length(110, "13 6/8", "123", false)}),
            "Scene#                 I/E        Location        Pages   Page  Parts  Omitted\n"
            "1                      INT.       CAF\u00c9 - DAY      1 3/8   1\n"
            "2                      EXT.       GARDEN - NIGHT  4/8     2A    2, 2A\n"
            "3                                 OMITTED         0       2A           yes\n"
            "100000000000000000000  int./ext.  \u0645\u0637\u0628\u062e            13 6/8  123\n");
}

// Lengths set on standard pages are marked.
TEST(SceneTable, MarksEstimatedLengths) {
  EXPECT_EQ(table_of({{"1", "INT.", "HALL", "", false}}, {length(3, "3/8", "1", true)}),
            "Scene#  I/E   Location  Pages  Page  Parts  Omitted\n"
            "1       INT.  HALL      ~3/8   1\n");
}

TEST(SceneTable, OfNoRowsIsItsHeadingLine) {
  EXPECT_EQ(table_of({}), "Scene#  I/E  Location  Pages  Page  Parts  Omitted\n");
}

// A location wider than a screen pads nothing: the other lines keep the width of the rest. One
// larger than the table's buffer comes out whole too.
TEST(SceneTable, ACellWiderThanAScreenWidensNoColumn) {
  for (const std::size_t width : {kWidestPaddedCell + 1, std::size_t{1} << 18}) {
    const std::string wider(width, 'X');
    // The 26 spaces after ROOF are 4 up to the heading's 8 letters, then 22 for the gaps and the
    // empty Pages, Page and Parts columns: 2+5+2+4+2+5+2. The wide cell gets just those 22.
    EXPECT_EQ(table_of({{"1", "INT.", wider, "", true}, {"2", "EXT.", "ROOF", "", true}}),
              "Scene#  I/E   Location  Pages  Page  Parts  Omitted\n"
              "1       INT.  " +
                  wider + "                      yes\n" + "2       EXT.  ROOF" +
                  std::string(26, ' ') + "yes\n");
    EXPECT_EQ(table_of({{"1", "INT.", wider, "", false}}),
              "Scene#  I/E   Location  Pages  Page  Parts  Omitted\n1       INT.  " + wider + "\n");
  }
  // A cell of exactly the limit still widens its column.
  const std::string widest(kWidestPaddedCell, 'W');
  EXPECT_EQ(table_of({{"1", "INT.", widest, "", true}}),
            "Scene#  I/E   Location" + std::string(kWidestPaddedCell - 8, ' ') +
                "  Pages  Page  Parts  Omitted\n"
                "1       INT.  " +
                widest + "                      yes\n");
}

}  // namespace
}  // namespace tavrin::cli
