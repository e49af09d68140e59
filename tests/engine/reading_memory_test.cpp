#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "engine/analysis.h"
#include "engine/engine_error.h"
#include "tests/engine/allocation_meter.h"
#include "tests/support/engine_failures.h"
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

}  // namespace
}  // namespace tavrin
