#include "cli/scene_table.h"

#include <gtest/gtest.h>

namespace tavrin::cli {
namespace {

TEST(SceneTable, AlignsColumnsByCodePointsAndMarksOmittedRows) {
  const std::vector<AnalysisRow> rows = {
      {"1", "INT.", "CAF\u00c9 - DAY", "", false},
      {"2", "EXT.", "GARDEN - NIGHT", "2, 2A", false},
      {"3", "", "OMITTED", "", true},
      {"100000000000000000000", "int./ext.", "\u0645\u0637\u0628\u062e", "", false},
  };
  EXPECT_EQ(scene_table(rows),
            "Scene#                 I/E        Location        Parts  Omitted\n"
            "1                      INT.       CAF\u00c9 - DAY\n"
            "2                      EXT.       GARDEN - NIGHT  2, 2A\n"
            "3                                 OMITTED                yes\n"
            "100000000000000000000  int./ext.  \u0645\u0637\u0628\u062e\n");
}

TEST(SceneTable, OfNoRowsIsItsHeadingLine) {
  EXPECT_EQ(scene_table({}), "Scene#  I/E  Location  Parts  Omitted\n");
}

}  // namespace
}  // namespace tavrin::cli
