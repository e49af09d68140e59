#pragma once

// Watches the calls that flush files to disk and that rename files, so that tests can tell
// whether what a writer reported as written had reached the disk. The test program's own
// fsync, fdatasync, syncfs, renameat and renameat2 stand in front of the C library's (found through
// dlsym(RTLD_NEXT)), record the call while a SyncRecorder lives and pass it on. Linux only: a
// flush learns its file's path from /proc/self/fd.

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

namespace tavrin::test {

struct Flush {
  std::filesystem::path path;  // of the flushed descriptor
  dev_t device = 0;
  bool whole_file_system = false;  // syncfs
  // Every regular file below the watched folder, with its content at the moment of the flush.
  std::map<std::filesystem::path, std::string> files;
};

struct Rename {
  std::filesystem::path from, to;
};

using FileEvent = std::variant<Flush, Rename>;

// Records the flushes and renames made anywhere in the program for as long as it lives.
class SyncRecorder {
 public:
  explicit SyncRecorder(std::filesystem::path watched_folder);
  ~SyncRecorder();
  SyncRecorder(const SyncRecorder&) = delete;
  SyncRecorder& operator=(const SyncRecorder&) = delete;

  const std::vector<FileEvent>& events() const { return events_; }
  std::size_t rename_count() const;

  void record(FileEvent event) { events_.push_back(std::move(event)); }
  const std::filesystem::path& watched_folder() const { return watched_folder_; }

 private:
  std::filesystem::path watched_folder_;
  std::vector<FileEvent> events_;
};

// Succeeds when each rename was preceded by a flush that covered its source while that held what
// its target holds now, and the last rename was followed by a flush that covered each target's
// folder: a crash at any moment leaves each target old or new, and nothing is lost once the
// recording ends.
::testing::AssertionResult renames_reached_the_disk(const SyncRecorder& recorder);

}  // namespace tavrin::test
