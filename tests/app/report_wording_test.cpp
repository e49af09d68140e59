// The window words the reports of the engine's facts with tr(), the command line in plain
// English: the texts are the same, so that a user reads one report wherever the export ran.

#include <gtest/gtest.h>

#include "app/analysis_section.h"
#include "app/export_report.h"
#include "cli/export_report.h"
#include "cli/list_command.h"
#include "cli/sides_command.h"
#include "tests/support/export_summaries.h"

namespace tavrin {
namespace {

TEST(ReportWording, TheWindowsExportReportIsTheCommandLines) {
  for (const test::ReportCase& c : test::report_cases()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(export_report_text(c.summary, c.has_explicit_numbers).toStdString(),
              cli::export_report(c.summary, c.has_explicit_numbers));
  }
}

TEST(ReportWording, TheWindowsSidesReportIsTheCommandLines) {
  for (const SidesSummary& summary :
       {SidesSummary{"a.pdf", {"12"}, 1}, SidesSummary{"a.pdf", {"12", "12A", "4pt1/2"}, 3}}) {
    EXPECT_EQ(sides_contents_text(summary).toStdString(), cli::sides_contents(summary));
  }
}

// The info line counts the rows as the line under the command line's table does, and the rows
// that a search shows.
TEST(ReportWording, TheInfoLineCountsTheRows) {
  for (const bool numbered : {true, false}) {
    EXPECT_EQ(scene_count_text(42, 42, numbered).toStdString(),
              cli::scene_count_line(42, numbered));
  }
  EXPECT_EQ(scene_count_text(3, 42, true), "Search: 3 of 42 shown");
  EXPECT_EQ(scene_count_text(0, 9, false), "Search: 0 of 9 shown (auto-numbered)");
}

}  // namespace
}  // namespace tavrin
