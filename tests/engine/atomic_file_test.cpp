/*
 * Checks that write_file_atomically either replaces a file completely or leaves the folder as it
 * was. The tests list the folder's names afterwards, because a leftover temporary file would show
 * up there.
 */
#include "engine/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/engine_error.h"
#include "tests/support/test_files.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

class AtomicFileTest : public ::testing::Test {
 protected:
  test::TemporaryFolder temporary_{"tavrin-atomic"};
  const fs::path folder_ = temporary_.path();
};

TEST_F(AtomicFileTest, WritesExactBytesWithDefaultPermissions) {
  const fs::path target = folder_ / "Pilot SC1.txt";
  // New files normally start from mode 0666, and masking out 027 leaves 0640, the permissions
  // expected below. The umask belongs to the whole process, so it is put back.
  const mode_t saved_umask = umask(027);
  // The s suffix keeps the zero byte and the x after it; the second round replaces a filled file
  // with an empty one.
  for (const std::string& bytes : {"\n\n\n\n1 INT. A\r\n\0x"s, ""s}) {
    write_file_atomically(target, bytes);
    EXPECT_EQ(test::read_file(target), bytes);
  }
  umask(saved_umask);
  EXPECT_EQ(fs::status(target).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(test::names_in(folder_), std::vector<std::string>{"Pilot SC1.txt"});
}

TEST_F(AtomicFileTest, FailureNamesTargetAndLeavesNoTemporaryFile) {
  fs::create_directory(folder_ / "a folder");
  for (const fs::path& target : {folder_ / "a folder", folder_ / "missing" / "file.txt"}) {
    SCOPED_TRACE(target);
    try {
      write_file_atomically(target, "text");
      ADD_FAILURE() << "no exception";
    } catch (const EngineError& error) {
      EXPECT_NE(std::string(error.what()).find(target.string()), std::string::npos) << error.what();
    }
    // This also shows that the missing parent folder was not created.
    EXPECT_EQ(test::names_in(folder_), std::vector<std::string>{"a folder"});
    EXPECT_TRUE(fs::is_empty(folder_ / "a folder"));
  }
}

TEST_F(AtomicFileTest, FailedWriteKeepsEarlierFile) {
  const fs::path target = folder_ / "Pilot SC1.txt";
  write_file_atomically(target, "earlier");

  {
    // The write itself fails (EFBIG) after the temporary file exists.
    const test::FileSizeLimit limit(16);
    EXPECT_THROW(write_file_atomically(target, std::string(1000, 'x')), EngineError);
  }

  EXPECT_EQ(test::read_file(target), "earlier");
  EXPECT_EQ(test::names_in(folder_), std::vector<std::string>{"Pilot SC1.txt"});
}

}  // namespace
}  // namespace tavrin
