#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "engine/analysis/script_analysis.h"
#include "engine/reading/final_draft_script.h"
#include "engine/reading/script_reading.h"
#include "tavrin/engine_error.h"
#include "tests/engine/support/allocation_meter.h"
#include "tests/support/engine_failures.h"
#include "tests/support/screenplay.h"
#include "tests/support/test_files.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;

// A Final Draft file too large to parse is refused by its size and its first bytes, before the
// rest is read into memory. A sparse file: its size costs no disk.
TEST(ReadingMemory, LargeFinalDraftIsRefusedBeforeItIsRead) {
  const test::TemporaryFolder folder;
  const fs::path path = folder.path() / "Pilot.fdx";
  test::write_file(path, "<?xml version=\"1.0\"?>\n<FinalDraft><Content>");
  fs::resize_file(path, std::uintmax_t{1} << 30);
  std::string failure;
  EXPECT_LE(
      test::peak_allocation_of([&] { failure = test::failure_of([&] { read_script(path); }); }),
      std::size_t{1} << 20);
  EXPECT_EQ(failure, quoted(path) + " is larger than 100 MB");
}

// Beside the parser's nodes, which it allocates by itself and the meter does not count, reading a
// Final Draft file holds its text once: the file's bytes go as soon as the document is parsed,
// before its paragraphs are read and laid out.
TEST(ReadingMemory, FinalDraftHoldsItsTextOnce) {
  std::string bytes = samples::screenplay_as_final_draft(samples::sample_feature(600));
  const std::size_t size = bytes.size();
  EXPECT_LE(
      test::peak_allocation_of([&] { final_draft_script_text(std::move(bytes), "Pilot.fdx"); }),
      2 * size);
}

}  // namespace
}  // namespace tavrin
