#include "engine/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine_error.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class AtomicFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string name = (fs::temp_directory_path() / "tavrin-atomic-XXXXXX").string();
    ASSERT_NE(mkdtemp(name.data()), nullptr);
    folder_ = name;
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::vector<std::string> folder_entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path folder_;
};

TEST_F(AtomicFileTest, WritesExactBytesWithDefaultPermissions) {
  const fs::path target = folder_ / "Pilot SC1.txt";
  const mode_t saved_umask = umask(027);
  for (const std::string& bytes : {"\n\n\n\n1 INT. A\r\n\0x"s, ""s}) {
    write_file_atomically(target, bytes);
    EXPECT_EQ(read_file(target), bytes);
  }
  umask(saved_umask);
  EXPECT_EQ(fs::status(target).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(folder_entries(), std::vector<std::string>{"Pilot SC1.txt"});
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
    EXPECT_EQ(folder_entries(), std::vector<std::string>{"a folder"});
    EXPECT_TRUE(fs::is_empty(folder_ / "a folder"));
  }
}

TEST_F(AtomicFileTest, FailedWriteKeepsEarlierFile) {
  const fs::path target = folder_ / "Pilot SC1.txt";
  write_file_atomically(target, "earlier");

  // A file size limit makes the write itself fail (EFBIG) after the temporary file exists.
  rlimit saved_limit{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved_limit), 0);
  rlimit small_limit = saved_limit;
  small_limit.rlim_cur = 16;
  const auto saved_handler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small_limit), 0);
  EXPECT_THROW(write_file_atomically(target, std::string(1000, 'x')), EngineError);
  setrlimit(RLIMIT_FSIZE, &saved_limit);
  std::signal(SIGXFSZ, saved_handler);

  EXPECT_EQ(read_file(target), "earlier");
  EXPECT_EQ(folder_entries(), std::vector<std::string>{"Pilot SC1.txt"});
}

}  // namespace
}  // namespace tavrin
