#pragma once

#include <sys/types.h>

namespace tavrin {

// What the system tells apart files by: the file system and the file's number on it.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

}  // namespace tavrin
