#pragma once

#include <cstdint>
#include <filesystem>

namespace tavrin {

// What the file system tells of a file: which file it is, its size and when it last changed. A
// file edited or replaced on disk has another stamp.
struct FileStamp {
  std::uintmax_t device = 0, inode = 0, size = 0;
  std::int64_t modified_ns = 0, changed_ns = 0;
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The stamp of the file at the path; a file that cannot be looked at gives the empty stamp.
FileStamp file_stamp(const std::filesystem::path& path);

}  // namespace tavrin
