/*
 * Builds a stamp from a single stat call, which follows symbolic links, so a link gives the stamp
 * of the file it leads to.
 */
#include "engine/files/file_stamp.h"

#include <sys/stat.h>

namespace tavrin {
namespace {

std::int64_t nanoseconds(const struct timespec& time) {
  // Widened before multiplying, so the product is 64-bit: 2 s and 5 ns give 2000000005.
  return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

}  // namespace

FileStamp file_stamp(const std::filesystem::path& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) {
    // Two failed looks compare equal, whatever their reasons.
    return {};
  }
#if defined(__APPLE__)
  const struct timespec modified = status.st_mtimespec, changed = status.st_ctimespec;
#else
  const struct timespec modified = status.st_mtim, changed = status.st_ctim;
#endif
  // The change time moves even when a program sets the modification time back after an edit.
  return {static_cast<std::uintmax_t>(status.st_dev), static_cast<std::uintmax_t>(status.st_ino),
          static_cast<std::uintmax_t>(status.st_size), nanoseconds(modified), nanoseconds(changed)};
}

}  // namespace tavrin
