/*
 * Exercises a session on a script file from reading to output: rows, parts and facts, the
 * breakdown sheet, reading again after a change, and the scene export with progress and
 * cancelling. Each test writes Pilot.txt into its own temporary folder, opens a session on it and
 * compares the answers, or the files that appear, with literal values. Output names such as "Pilot
 * SC1.txt" derive from that script's name. The tests of staleness alter or delete the script after
 * the session has read it.
 */
#include "tavrin/script_session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tavrin/breakdown.h"
#include "tests/support/test_files.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;
using test::read_file;
using test::write_file;

class ScriptSessionTest : public testing::Test {
 protected:
  // Returns the path so that a session can be built in the same expression that writes its script.
  fs::path write_script(std::string_view text) {
    write_file(script_, text);
    return script_;
  }
  // Stamps of the file system may be coarse: a rewrite must show as a change of time.
  void rewrite_script(std::string_view text) {
    // The old time is taken before the write, which would change it. This needs a script already
    // written, since last_write_time throws on a missing file.
    const auto before = fs::last_write_time(script_);
    write_file(script_, text);
    fs::last_write_time(script_, before + std::chrono::seconds(2));
  }

  // Must stay above script_: members are initialised in the order of their declaration, and
  // script_ asks this folder for its path.
  test::TemporaryFolder folder_;
  fs::path script_ = folder_.path() / "Pilot.txt";
};

std::vector<std::string> numbers_of(const std::vector<ScenePart>& parts) {
  std::vector<std::string> numbers;
  for (const ScenePart& part : parts) {
    numbers.emplace_back(part.scene_number);
  }
  return numbers;
}

TEST_F(ScriptSessionTest, RowsAndPartsComeFromOneReading) {
  const ScriptSession session(write_script(
      "1 INT. KITCHEN - DAY 1\nA.\n2 EXT. YARD - NIGHT 2\nB.\n2A INT. HALL - NIGHT 2A\nC.\n"));
  EXPECT_EQ(session.format(), ScriptFormat::text);
  // Three headings make two rows, because 2A falls under the row of 2.
  ASSERT_EQ(session.rows().size(), 2u);
  // An empty choice stands for the whole script, while an unknown key such as "9" below gives no
  // parts and no error.
  EXPECT_EQ(numbers_of(session.parts_of({})), (std::vector<std::string>{"1", "2", "2A"}));
  const std::vector<std::string> second{"2"};
  EXPECT_EQ(numbers_of(session.parts_of(second)), (std::vector<std::string>{"2", "2A"}));
  EXPECT_TRUE(session.parts_of(std::vector<std::string>{"9"}).empty());
}

// Each heading's facts under the key of its row, and each row's summed over its parts.
TEST_F(ScriptSessionTest, FactsOfHeadingsAndOfTheirRows) {
  // Indentation tells the two apart: the character's cue stands deeper than the speech under it.
  const std::string cue = "\n                    ", speech = "\n          ";
  const ScriptSession session(write_script("1 INT. KITCHEN - DAY 1\n" + cue + "ANNA" + speech +
                                           "Hello.\n\n" + "2 EXT. YARD - NIGHT 2\n" + cue + "TOM" +
                                           speech + "Hi.\n\n" + "2A INT. HALL - CONTINUOUS 2A\n" +
                                           cue + "ANNA (V.O.)" + speech + "Bye.\n\n" +
                                           "3 OMITTED 3\n"));
  const ScriptFacts facts = session.facts();
  std::vector<std::string> rows, omitted;
  for (const HeadingFacts& heading : facts.headings) {
    rows.emplace_back(heading.row);
    omitted.push_back(heading.omitted ? "omitted" : "");
  }
  // Four headings, three rows: 2A answers with key "2", and the omitted scene keeps a row of its
  // own.
  EXPECT_EQ(rows, (std::vector<std::string>{"1", "2", "2", "3"}));
  EXPECT_EQ(omitted, (std::vector<std::string>{"", "", "", "omitted"}));
  // Index 2 is scene 2A, whose heading says only CONTINUOUS, so its time of day comes from scene 2
  // before it.
  EXPECT_EQ(facts.headings[2].facts.time_of_day, "NIGHT");
  // Stops the test here on a mismatch, as the lines below index the rows.
  ASSERT_EQ(facts.rows.size(), session.rows().size());
  const SceneFacts& second = facts.rows[1];
  EXPECT_EQ(second.eighths, facts.headings[1].facts.eighths + facts.headings[2].facts.eighths);
  // The cast is in order of speaking, TOM in 2 and then ANNA in 2A, and "(V.O.)" is no part of her
  // name.
  EXPECT_EQ(second.cast, (std::vector<std::string>{"TOM", "ANNA"}));
  EXPECT_EQ(facts.rows[2].eighths, 0);
  EXPECT_EQ(session.row_facts(), facts.rows) << "the rows alone, summed as they come";
}

// The breakdown goes whole to a regular file, through a link to one too; the script itself, by any
// path, and anything but a regular file are refused and stay as they were.
TEST_F(ScriptSessionTest, BreakdownIsWrittenToARegularFileButNeverOverTheScript) {
  const ScriptSession session(write_script("1 INT. KITCHEN - DAY 1\nA.\n2 EXT. YARD 2\nB.\n"));
  EXPECT_EQ(session.breakdown_path(), folder_.path() / "Pilot breakdown.csv");
  const std::string csv = breakdown_csv(session.facts().headings);
  const fs::path elsewhere = folder_.path() / "sheets" / "Pilot.csv";
  fs::create_directory(elsewhere.parent_path());
  // Earlier content at the link's target shows that the breakdown replaces it rather than adding
  // to it.
  write_file(elsewhere, "earlier");
  fs::create_symlink(elsewhere, folder_.path() / "to sheet.csv");
  fs::create_symlink(script_, folder_.path() / "to script.csv");
  // Opening a fifo for writing normally waits for a reader, so a session that tried it could hang
  // instead of throwing.
  ASSERT_TRUE(test::make_special_file(test::SpecialFile::fifo, folder_.path() / "fifo.csv"));
  EXPECT_EQ(session.write_breakdown(session.breakdown_path()), 2u);
  EXPECT_EQ(read_file(session.breakdown_path()), csv);
  session.write_breakdown(folder_.path() / "to sheet.csv");
  EXPECT_EQ(read_file(elsewhere), csv);
  // The same script is named directly, through a link and with a "." in the path, so comparing the
  // spelling of paths would not be enough.
  for (const fs::path& refused :
       {script_, folder_.path() / "to script.csv", folder_.path() / "." / "Pilot.txt",
        folder_.path() / "fifo.csv"}) {
    EXPECT_THROW(session.write_breakdown(refused), EngineError) << refused;
  }
  EXPECT_EQ(read_file(script_), "1 INT. KITCHEN - DAY 1\nA.\n2 EXT. YARD 2\nB.\n");
  // symlink_status looks at the entry itself, which shows that no regular file took the fifo's
  // place.
  EXPECT_EQ(fs::symlink_status(folder_.path() / "fifo.csv").type(), fs::file_type::fifo);
}

TEST_F(ScriptSessionTest, ChangedFileIsReadAgainInItsNewNumberingMode) {
  ScriptSession session(write_script("1 INT. KITCHEN - DAY 1\nA.\n"));
  // Taken before the rewrite, so that it can be compared with the refreshed session at the end.
  const ScriptSession copy = session;
  EXPECT_FALSE(session.is_stale());
  // False means that nothing was read again, as the file has not changed.
  EXPECT_FALSE(session.refresh());

  // The new text has no scene numbers, so the refresh must change the numbering mode as well as
  // the rows.
  rewrite_script("INT -- KITCHEN -- DAY\nA.\nEXT -- YARD -- NIGHT\nB.\n");
  EXPECT_TRUE(session.is_stale());
  EXPECT_TRUE(session.refresh());
  EXPECT_FALSE(session.has_explicit_numbers());
  EXPECT_EQ(session.rows().size(), 2u);
  EXPECT_TRUE(copy.has_explicit_numbers()) << "a copy keeps the script it was given";
  EXPECT_EQ(copy.rows().size(), 1u);
}

TEST_F(ScriptSessionTest, FailedRefreshKeepsTheSession) {
  ScriptSession session(write_script("1 INT. KITCHEN - DAY 1\nA.\n"));
  fs::remove(script_);
  // A missing script counts as stale; only the refresh throws.
  EXPECT_TRUE(session.is_stale());
  EXPECT_THROW(session.refresh(), std::exception);
  EXPECT_EQ(session.rows().size(), 1u);
}

TEST_F(ScriptSessionTest, ExportReportsProgressAndStopsWhenCancelled) {
  const ScriptSession session(write_script(
      "1 INT. A - DAY 1\nA.\n2 INT. B - DAY 2\nB.\n3 INT. C - DAY 3\nC.\n4 INT. D - DAY 4\nD.\n"));
  std::vector<std::size_t> written;
  ExportProgress progress;
  progress.report = [&](std::size_t done, std::size_t total) {
    EXPECT_EQ(total, 4u);
    written.push_back(done);
  };
  // Turns true after the second report, so scenes 3 and 4 are never written.
  progress.cancelled = [&] { return written.size() == 2; };
  ExportOptions options;
  options.group_folders = false;
  const ExportSummary summary = session.export_scenes(options, {}, progress);
  EXPECT_TRUE(summary.cancelled);
  EXPECT_EQ(summary.previous_file_count, 0u);
  EXPECT_EQ(written, (std::vector<std::size_t>{1, 2}));
  EXPECT_EQ(test::names_in(summary.output_folder),
            (std::vector<std::string>{"Pilot SC1.txt", "Pilot SC2.txt"}));
  // Four line breaks precede the scene's heading, and the line break after its last line is
  // dropped.
  EXPECT_EQ(read_file(summary.output_folder / "Pilot SC2.txt"), "\n\n\n\n2 INT. B - DAY 2\nB.");
}

// A cancelled export into the folder of an earlier one leaves files of both: it counts those of
// the earlier export that it did not get to replace, in ten-scene folders too.
TEST_F(ScriptSessionTest, ACancelledExportCountsTheFilesLeftFromBefore) {
  const ScriptSession session(write_script(
      "1 INT. A - DAY 1\nA.\n2 INT. B - DAY 2\nB.\n11 INT. C - DAY 11\nC.\n12 INT. D 12\nD.\n"));
  for (const bool group_folders : {false, true}) {
    SCOPED_TRACE(group_folders ? "ten-scene folders" : "one folder");
    ExportOptions options;
    options.group_folders = group_folders;
    const fs::path folder = session.export_scenes(options).output_folder;
    // Without groups the middle piece is empty, which adds only a separator, so the path still
    // names a file directly in the folder.
    const fs::path twelve = folder / (group_folders ? "11-20" : "") / "Pilot SC12.txt";
    ASSERT_TRUE(fs::exists(twelve));
    ExportProgress progress;
    std::size_t written = 0;
    progress.report = [&written](std::size_t done, std::size_t) { written = done; };
    progress.cancelled = [&written] { return written == 1; };
    // The full export left four files and this one replaces only SC1 before it stops: 4 - 1 = 3.
    EXPECT_EQ(session.export_scenes(options, {}, progress).previous_file_count, 3u);
    fs::remove(twelve);
    // Still 1 from the run before, which would cancel the next export before its first file. With
    // SC12 gone, SC2 and SC11 are the two left over.
    written = 0;
    EXPECT_EQ(session.export_scenes(options, {}, progress).previous_file_count, 2u);
    // The next layout must start without files of this one, or its counts could be off.
    fs::remove_all(folder);
  }
}

TEST_F(ScriptSessionTest, ExportGoesToTheChosenFolder) {
  const ScriptSession session(write_script("1 INT. A - DAY 1\nA.\n"));
  ExportRequest request;
  // Neither folder exists yet, so the export has to create both levels.
  request.output_folder = folder_.path() / "Day 3" / "Scenes";
  const ExportSummary summary = session.export_scenes({}, request);
  EXPECT_EQ(summary.output_folder, request.output_folder);
  // Default options sort scenes into folders of ten, hence "1-10".
  EXPECT_TRUE(fs::exists(request.output_folder / "1-10" / "Pilot SC1.txt"));
  EXPECT_FALSE(fs::exists(folder_.path() / "Pilot (Tavrin)"));
}

}  // namespace
}  // namespace tavrin
