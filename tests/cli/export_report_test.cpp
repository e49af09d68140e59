/*
 * Checks the functions that turn results into text for the user: the export report with its
 * warnings, the scene count line and the line describing a sides document. The summaries are built
 * in memory and compared with the complete expected text, so spacing and blank lines are part of
 * what is fixed here. The tests share no state; the export ones vary a summary from the support
 * helpers, field by field, to reach each form of the report.
 */
#include "cli/export_report.h"
#include "cli/list_command.h"
#include "cli/sides_command.h"

#include <gtest/gtest.h>

#include "tests/support/export_summaries.h"

namespace tavrin::cli {
namespace {

using test::created;
using test::single_part_files;

TEST(ExportReport, ExplicitNumberingWorkedExample) {
  const std::string folder = "/Users/editor/Scripts/Pilot (Tavrin)";
  // The 3 and the 5 are the group and part counts: one part in the first file and two in each of
  // the others. Only a file with more than one part gets a "combined" note, and files are shown by
  // name without their 1-10 folder. The text ends without a newline.
  const ExportSummary summary{{created(folder + "/1-10/Pilot SC1.txt", {"1"}),
                               created(folder + "/1-10/Pilot SC2.txt", {"2", "2A"}),
                               created(folder + "/1-10/Pilot SC4.txt", {"4pt1/2", "4pt2/2"})},
                              3,
                              5,
                              folder,
                              ""};
  EXPECT_EQ(export_report(summary, true),
            "Export completed!\n"
            "\n"
            "Total scene files created: 3\n"
            "Total scene parts processed: 5\n"
            "\n"
            "Sample files:\n"
            "\u2022 Pilot SC1.txt\n"
            "\u2022 Pilot SC2.txt (combined: 2, 2A)\n"
            "\u2022 Pilot SC4.txt (combined: 4pt1/2, 4pt2/2)\n"
            "\n"
            "Files saved in:\n"
            "/Users/editor/Scripts/Pilot (Tavrin)");
}

TEST(ExportReport, AutoNumberingWorkedExample) {
  // The second argument tells whether the script had its own scene numbers; false adds the note.
  // Five of the seven files are listed, which leaves 7 - 5 = 2 for the closing line.
  EXPECT_EQ(export_report(single_part_files(7), false),
            "Export completed!\n"
            "\n"
            "Total scene files created: 7\n"
            "Total scene parts processed: 7\n"
            "\n"
            "Note: Scenes were auto-numbered (no scene numbers detected in script)\n"
            "\n"
            "Sample files:\n"
            "\u2022 Notes SC1.txt\n"
            "\u2022 Notes SC2.txt\n"
            "\u2022 Notes SC3.txt\n"
            "\u2022 Notes SC4.txt\n"
            "\u2022 Notes SC5.txt\n"
            "... and 2 more files\n"
            "\n"
            "Files saved in:\n"
            "/Users/editor/Scripts/Notes (Tavrin)");
}

TEST(ExportReport, ListsAtMostFiveSampleFiles) {
  // The counts lie at the edges of the limit: five files need no closing line, and six leave one
  // over, still worded "1 more files". With no files the heading of the samples disappears as
  // well.
  const struct {
    std::size_t files;
    std::string sample_block;
  } cases[] = {
      {0, ""},
      {1, "Sample files:\n\u2022 Notes SC1.txt\n"},
      {5,
       "Sample files:\n\u2022 Notes SC1.txt\n\u2022 Notes SC2.txt\n\u2022 Notes SC3.txt\n"
       "\u2022 Notes SC4.txt\n\u2022 Notes SC5.txt\n"},
      {6,
       "Sample files:\n\u2022 Notes SC1.txt\n\u2022 Notes SC2.txt\n\u2022 Notes SC3.txt\n"
       "\u2022 Notes SC4.txt\n\u2022 Notes SC5.txt\n... and 1 more files\n"},
  };
  for (const auto& c : cases) {
    const std::string counts = std::to_string(c.files);
    // The fixed line breaks around the sample block remain when it is empty, so a report without
    // files has two blank lines before "Files saved in".
    EXPECT_EQ(export_report(single_part_files(c.files), true),
              std::string(c.files == 0 ? "No scene file was written" : "Export completed!") +
                  "\n\nTotal scene files created: " + counts +
                  "\nTotal scene parts processed: " + counts + "\n\n" + c.sample_block +
                  "\nFiles saved in:\n/Users/editor/Scripts/Notes (Tavrin)")
        << c.files << " files";
  }
}

// A cancelled export counts what it wrote of all it would have written, and tells when files of
// an earlier export stand beside them.
TEST(ExportReport, CancelledExportCountsTheFilesItWrote) {
  const struct {
    std::size_t previous_files;
    std::string previous_line;
  } cases[] = {
      {0, ""},
      {4, "\n2 of 6 files are from this export; the others are from the previous one\n"},
  };
  for (const auto& c : cases) {
    ExportSummary summary = single_part_files(2);
    // The summary holds two written files out of seven planned, hence "2 of 7". The 9 planned
    // parts do not appear: the report counts the parts in the files actually written, which is 2.
    // With four files left from before, the total becomes 2 + 4 = 6.
    summary.group_count = 7;
    summary.part_count = 9;
    summary.cancelled = true;
    summary.previous_file_count = c.previous_files;
    EXPECT_EQ(export_report(summary, true),
              "Export cancelled! The files written before it stopped are complete.\n"
              "\n"
              "Total scene files created: 2 of 7\n"
              "Total scene parts processed: 2\n" +
                  c.previous_line +
                  "\n"
                  "Sample files:\n"
                  "\u2022 Notes SC1.txt\n"
                  "\u2022 Notes SC2.txt\n"
                  "\n"
                  "Files saved in:\n"
                  "/Users/editor/Scripts/Notes (Tavrin)")
        << c.previous_files;
  }
}

TEST(ExportReport, ExportWithoutFilesSaysWhy) {
  // An omitted count above zero and a list of missing rows each give a reason of their own, and
  // together a joined one; with neither, the headline stands alone. The omitted count itself is
  // not printed. Of six missing rows the first five are named and the rest become "...", while a
  // single one is named without dots.
  const struct {
    std::size_t omitted;
    std::vector<std::string> missing;
    std::string reason;
  } cases[] = {
      {0, {}, ""},
      {3, {}, "the scenes to export are all omitted, and \"Ignore omitted scenes\" is on"},
      {0,
       {"7", "9", "12", "14A", "20", "21"},
       "the chosen scenes are no longer in the script (7, 9, 12, 14A, 20, ...)"},
      {1,
       {"9"},
       "the chosen scenes are omitted, and \"Ignore omitted scenes\" is on, or no longer in the "
       "script (9)"},
  };
  for (const auto& c : cases) {
    ExportSummary summary = single_part_files(0);
    summary.omitted_part_count = c.omitted;
    summary.missing_rows = c.missing;
    EXPECT_EQ(export_report(summary, true),
              "No scene file was written" + (c.reason.empty() ? "" : ": " + c.reason) +
                  "\n\nTotal scene files created: 0\nTotal scene parts processed: 0\n\n"
                  "\nFiles saved in:\n/Users/editor/Scripts/Notes (Tavrin)")
        << c.reason;
  }
}

// The warnings of a folder that another script's export wrote, and of files that stood in a folder
// that no export had marked, in the report and on their own.
TEST(ExportReport, WarnsOfASharedFolderAndOfReplacedFiles) {
  for (const test::ReportCase& c : test::report_cases()) {
    // The shared cases also cover other forms of the report; those without a second script in the
    // folder have no place in this text.
    if (c.summary.shared_with.empty()) {
      continue;
    }
    SCOPED_TRACE(c.name);
    // One replaced file is named outright. For two, the warning gives the count and names one as
    // an example.
    const std::string replaced =
        c.summary.replaced_unmarked_count == 1
            ? "Warning: \"1-10/Notes SC1.txt\" stood in the output folder before Tavrin first "
              "wrote into it, and has been replaced"
            : "Warning: 2 files, such as \"1-10/Notes SC1.txt\", stood in the output folder "
              "before Tavrin first wrote into it, and have been replaced";
    const std::vector<std::string> warnings = {
        "Warning: the output folder also holds files exported from "
        "\"/Users/editor/Scripts/Notes.fountain\"; files of the same name have been replaced",
        replaced};
    // The order matters: the shared folder comes first, then the replaced files. In the report
    // each warning is a paragraph of its own, between the totals and the sample files.
    EXPECT_EQ(export_warnings(c.summary), warnings);
    EXPECT_EQ(export_report(c.summary, true),
              "Export completed!\n\nTotal scene files created: 1\nTotal scene parts processed: "
              "1\n\n" +
                  warnings[0] + "\n\n" + warnings[1] +
                  "\n\nSample files:\n\u2022 Notes SC1.txt\n\nFiles saved in:\n"
                  "/Users/editor/Scripts/Notes (Tavrin)");
  }
}

// The count under the table, as the window's info line reads with every row shown.
TEST(SceneCountLine, CountsTheRowsAndTellsAutoNumbering) {
  // True means that the script had its own numbers, the same sense as in export_report, so only
  // false adds the suffix.
  EXPECT_EQ(scene_count_line(42, true), "Total scenes: 42");
  EXPECT_EQ(scene_count_line(9, false), "Total scenes: 9 (auto-numbered)");
}

TEST(SidesContents, CountsThePagesAndListsTheScenes) {
  // Only the word for pages follows the count: one page is "1 page", while "scenes" stays plural
  // even for a single scene. Scene labels are printed as they are, slash included, and the name of
  // the PDF is left out.
  const struct {
    SidesSummary summary;
    std::string contents;
  } cases[] = {
      {{"a.pdf", {"12"}, 1}, "1 page, scenes 12"},
      {{"a.pdf", {"12", "12A", "4pt1/2"}, 3}, "3 pages, scenes 12, 12A, 4pt1/2"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sides_contents(c.summary), c.contents);
  }
}

}  // namespace
}  // namespace tavrin::cli
