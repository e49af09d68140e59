/*
 * Puts its own definitions of flushing and renaming functions ahead of the C library's, so that a
 * call made in the test program lands here, goes on to the real function and is then noted by the
 * active recorder. A flush event carries a snapshot of the watched folder taken once the real call
 * has returned, a rename event its two resolved paths. The final check walks these events in order
 * and compares the snapshots with what the rename targets hold when it runs, so it has to run
 * while those targets still exist.
 */
#include "tests/support/sync_recorder.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string_view>
#include <system_error>

#include "tests/support/test_files.h"

namespace tavrin::test {
namespace {

namespace fs = std::filesystem;

// Set by the constructor and cleared by the destructor, so the lifetimes of two recorders must not
// overlap. While it is null, calls pass through and leave no event.
SyncRecorder* active_recorder = nullptr;

// The C library's definition of the function that the program's own definition stands in front of.
template <typename Function>
Function* next_definition(const char* name) {
  // RTLD_NEXT searches only the objects after this one; an ordinary lookup could find the
  // program's own definition, which would then call itself without end.
  return reinterpret_cast<Function*>(::dlsym(RTLD_NEXT, name));
}

// The keys extend the folder's path as given, so a canonical folder yields keys that can be
// compared with the resolved paths of renames. An error ends the walk and keeps what was read up
// to then.
std::map<fs::path, std::string> files_below(const fs::path& folder) {
  std::map<fs::path, std::string> files;
  std::error_code error;
  for (fs::recursive_directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    std::error_code ignored;
    // Looks at the link itself, so a symbolic link is left out instead of being read through.
    if (entry->symlink_status(ignored).type() == fs::file_type::regular) {
      files[entry->path()] = read_file(entry->path());
    }
  }
  return files;
}

dev_t device_of(const fs::path& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 ? status.st_dev : 0;
}

void record_flush(int fd, bool whole_file_system) {
  if (active_recorder == nullptr) {
    return;
  }
  // The snapshot makes system calls of its own, which may change errno; the caller must still find
  // the value that the real flush left.
  const int saved_errno = errno;
  Flush flush;
  std::error_code ignored;
  flush.path = fs::read_symlink("/proc/self/fd/" + std::to_string(fd), ignored);
  if (struct stat status{}; ::fstat(fd, &status) == 0) {
    flush.device = status.st_dev;
  }
  flush.whole_file_system = whole_file_system;
  flush.files = files_below(active_recorder->watched_folder());
  active_recorder->record(std::move(flush));
  errno = saved_errno;
}

void record_rename(const char* from, const char* to) {
  if (active_recorder == nullptr) {
    return;
  }
  const int saved_errno = errno;
  std::error_code ignored;
  // The source has already moved away, so its last component no longer exists: canonical would
  // fail on it, while weakly_canonical resolves the part that does exist.
  active_recorder->record(
      Rename{fs::weakly_canonical(from, ignored), fs::weakly_canonical(to, ignored)});
  errno = saved_errno;
}

// The path of a name given relative to an open folder, as the *at functions take it.
fs::path at_path(int folder, const char* name) {
  // An absolute name ignores the folder, and AT_FDCWD means the current folder, against which the
  // name already resolves.
  if (folder == AT_FDCWD || name[0] == '/') {
    return name;
  }
  std::error_code ignored;
  return fs::read_symlink("/proc/self/fd/" + std::to_string(folder), ignored) / name;
}

// A flush covers a path when it wrote back that very path or the whole file system that holds
// the path's folder.
bool covers(const Flush& flush, const fs::path& path) {
  // Asks for the device of the folder because a renamed source is gone from its old path by the
  // time of the check.
  return flush.whole_file_system ? flush.device == device_of(path.parent_path())
                                 : flush.path == path;
}

bool held_then(const Flush& flush, const fs::path& file, const std::string& content) {
  const auto entry = flush.files.find(file);
  return entry != flush.files.end() && entry->second == content;
}

template <typename Predicate>
bool any_flush(std::vector<FileEvent>::const_iterator begin,
               std::vector<FileEvent>::const_iterator end, Predicate predicate) {
  // Looks at the half-open range from begin to end and passes over renames. An empty range gives
  // false, so a rename with no event before it counts as not flushed.
  return std::any_of(begin, end, [&](const FileEvent& event) {
    const Flush* flush = std::get_if<Flush>(&event);
    return flush != nullptr && predicate(*flush);
  });
}

}  // namespace

// Resolves links in the folder's path so that the snapshots' keys match the resolved rename paths.
// The folder must exist, as canonical throws otherwise.
SyncRecorder::SyncRecorder(std::filesystem::path watched_folder)
    : watched_folder_(fs::canonical(watched_folder)) {
  active_recorder = this;
}

SyncRecorder::~SyncRecorder() {
  active_recorder = nullptr;
}

std::size_t SyncRecorder::rename_count() const {
  return static_cast<std::size_t>(std::count_if(events_.begin(), events_.end(), [](const auto& e) {
    return std::holds_alternative<Rename>(e);
  }));
}

::testing::AssertionResult renames_reached_the_disk(const SyncRecorder& recorder) {
  // With the events flush a.tmp, rename a.tmp to a, flush folder, the rename at index 1 searches
  // index 0 for its data, and the folder's flush is sought from index 2 on. Without renames the
  // check succeeds.
  const std::vector<FileEvent>& events = recorder.events();
  std::vector<fs::path> renamed;
  auto after_last_rename = events.begin();
  for (auto event = events.begin(); event != events.end(); ++event) {
    const Rename* rename = std::get_if<Rename>(&*event);
    if (rename == nullptr) {
      continue;
    }
    const std::string content = read_file(rename->to);
    // Flushing the right file is not enough: bytes written after that flush would make its
    // snapshot differ from the target's content.
    if (!any_flush(events.begin(), event, [&](const Flush& flush) {
          return covers(flush, rename->from) && held_then(flush, rename->from, content);
        })) {
      return ::testing::AssertionFailure()
             << rename->to << " was renamed into place before its data reached the disk";
    }
    renamed.push_back(rename->to);
    // Moves on with each rename, so a folder flush between two renames does not count for either
    // of them.
    after_last_rename = event + 1;
  }
  for (const fs::path& target : renamed) {
    if (!any_flush(after_last_rename, events.end(),
                   [&](const Flush& flush) { return covers(flush, target.parent_path()); })) {
      return ::testing::AssertionFailure()
             << "the rename to " << target << " never reached the disk";
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace tavrin::test

extern "C" {

int fsync(int fd) {
  // Looked up once, at the first call, and kept for later ones.
  static const auto real = tavrin::test::next_definition<int(int)>("fsync");
  const int result = real(fd);
  tavrin::test::record_flush(fd, false);
  return result;
}

int fdatasync(int fd) {
  static const auto real = tavrin::test::next_definition<int(int)>("fdatasync");
  const int result = real(fd);
  tavrin::test::record_flush(fd, false);
  return result;
}

int syncfs(int fd) noexcept {
  static const auto real = tavrin::test::next_definition<int(int)>("syncfs");
  const int result = real(fd);
  // Marks the flush as covering a whole file system, so it is matched by device and not by the
  // descriptor's path.
  tavrin::test::record_flush(fd, true);
  return result;
}

int renameat2(int from_folder, const char* from, int to_folder, const char* to,
              unsigned int flags) noexcept {
  static const auto real =
      tavrin::test::next_definition<int(int, const char*, int, const char*, unsigned int)>(
          "renameat2");
  const int result = real(from_folder, from, to_folder, to, flags);
  // A failed rename moved nothing and leaves no event.
  if (result == 0) {
    // The temporary paths live until the end of this statement, which keeps both c_str() pointers
    // valid during the call.
    tavrin::test::record_rename(tavrin::test::at_path(from_folder, from).c_str(),
                                tavrin::test::at_path(to_folder, to).c_str());
  }
  return result;
}

int renameat(int from_folder, const char* from, int to_folder, const char* to) noexcept {
  static const auto real =
      tavrin::test::next_definition<int(int, const char*, int, const char*)>("renameat");
  const int result = real(from_folder, from, to_folder, to);
  if (result == 0) {
    tavrin::test::record_rename(tavrin::test::at_path(from_folder, from).c_str(),
                                tavrin::test::at_path(to_folder, to).c_str());
  }
  return result;
}

}  // extern "C"
