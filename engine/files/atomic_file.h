#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "tavrin/engine_error.h"
#include "tavrin/file_identity.h"

namespace tavrin {

// Files are replaced in two steps: each is first written whole to a temporary file in its
// target's folder (staged), then all staged files are flushed to disk together and renamed over
// their targets (committed). A target is thus either the old file or the complete new one, never
// a truncated mix, even after a crash. Every step names its files through their folder, held open
// from staging to commit: a path is never walked again, so a folder swapped for a link meanwhile
// redirects nothing, and a path longer than the system takes is no failure.

// The script that the files written are made from, which none of them may replace: its path as
// the user gave it, and the file that the path leads to, links followed. A file to be written is
// that file when its path leads to it too, links followed: the path itself, a hard link of the
// script or a symbolic link to it.
struct ProtectedFile {
  std::filesystem::path path;
  dev_t device = 0;
  ino_t inode = 0;

  bool is_the_file_of(const ProtectedFile& other) const {
    return device == other.device && inode == other.inode;
  }
};

// The file at the path, to be protected; nothing when there is no file there.
std::optional<ProtectedFile> protected_file(const std::filesystem::path& path);

// The failure of a write that would have replaced the protected file; it names both.
class ReplacesProtectedFile : public EngineError {
 public:
  ReplacesProtectedFile(const std::filesystem::path& target, const ProtectedFile& file);
};

struct ReplaceOptions {
  // What a symbolic link at the target stands for. True: the file at the end of its chain, which
  // is replaced (or created, when the link dangles) while the links stay; only a regular file is
  // replaced so, and anything else at the chain's end (a device, a FIFO, a socket, a folder) makes
  // the write fail. False: the link itself, which is replaced by a plain file, so that a link
  // planted in a shared folder cannot redirect the write to a file elsewhere.
  bool write_through_links = false;
  // Refused as the target, with ReplacesProtectedFile.
  std::optional<ProtectedFile> protect = std::nullopt;
};

// A folder held open: the files in it are named through it.
class OpenFolder {
 public:
  // Takes over the open folder descriptor `fd` of the folder at `path`.
  OpenFolder(int fd, std::filesystem::path path);
  ~OpenFolder();
  OpenFolder(const OpenFolder&) = delete;
  OpenFolder& operator=(const OpenFolder&) = delete;

  int fd() const { return fd_; }
  const std::filesystem::path& path() const { return path_; }
  const FileIdentity& identity() const { return identity_; }

 private:
  int fd_;
  std::filesystem::path path_;
  FileIdentity identity_;
};

struct StagedFile {
  std::shared_ptr<const OpenFolder> folder;  // holds the temporary file and its target
  std::string temporary;      // the temporary file's name: complete, but not yet flushed to disk
  std::string name;           // the target's name: a link's end when written through
  ino_t temporary_inode = 0;  // what was written, should something else come to stand there
  // Nothing stood at the target when it was staged, so the rename replaces nothing; should a file
  // have come to stand there since, it is looked at then as stage_file would have looked at it.
  bool replaces_nothing = false;
  bool replaces_file = false;  // a regular file stood at the target, and the commit replaces it

  std::filesystem::path target() const { return folder->path() / name; }
};

// Writes the bytes to a new temporary file beside the target. The new file takes the permission
// bits of the file that it replaces, but not its setuid, setgid and sticky bits (what is written
// is text, which runs as no program), and its owner and group where the system allows; a file
// that replaces nothing gets 0666 less the umask. A target that its owner may not write
// (owner write bit clear, whoever runs the program) or that the user may not write is not
// replaced: the failure says that it "is read-only". Throws EngineError naming the target and the
// reason; no temporary file is left then. A target that is the protected file is refused before
// anything is written.
StagedFile stage_file(const std::filesystem::path& target, std::string_view bytes,
                      const ReplaceOptions& options = {});

// A folder held open that receives many files, each staged as stage_file stages a target without
// following links. The folder's names are read once, when it is opened, so that a file whose name
// is not among them is staged without a look at the disk: it costs its creation, its write and
// its rename alone, and only files that replace one are checked, the protected file's identity
// among the checks.
class StagingFolder {
 public:
  enum class Contents {
    just_created,  // nothing to read
    existing,      // its names are read, and temporary files of killed writers removed on the way
    unread,        // each file is looked at when it is staged
  };

  // Takes over the open folder descriptor `fd` of the folder at `path`.
  StagingFolder(int fd, std::filesystem::path path, Contents contents,
                std::optional<ProtectedFile> protect = {});
  // A folder opened through this one, taking over `fd` as above, with the same protected file.
  StagingFolder inside(int fd, const std::string& name, Contents contents) const;

  int fd() const { return folder_->fd(); }
  const std::filesystem::path& path() const { return folder_->path(); }
  const FileIdentity& identity() const { return folder_->identity(); }

  // What the system gives a new file of the folder created with the bits asked for: its owner,
  // its group, and the bits asked less the umask.
  struct NewFileStatus {
    mode_t asked = 0;
    uid_t owner = 0;
    gid_t group = 0;
    mode_t bits = 0;
  };

  // Stages the bytes as the file of that name in this folder.
  StagedFile stage(const std::string& name, std::string_view bytes);

 private:
  StagingFolder(int fd, std::filesystem::path path, Contents contents,
                std::optional<ProtectedFile> protect, pid_t pid, uid_t euid);

  std::shared_ptr<const OpenFolder> folder_;
  std::optional<std::unordered_set<std::string>> names_;  // none when unread
  std::optional<NewFileStatus> new_files_;  // learnt from the first file that replaces one
  std::optional<ProtectedFile> protect_;
  pid_t pid_;  // asked once: the system is asked anew at every call
  uid_t euid_;
};

// Flushes the staged files to disk, renames them over their targets in order and flushes the
// renames; when it returns, every file is on disk. Throws EngineError naming what failed: the
// files renamed before the failure stay in place and the temporary files of the others are
// removed.
void commit_staged_files(const std::vector<StagedFile>& files);

// Removes the temporary files of staged files that are not to be committed.
void discard_staged_files(const std::vector<StagedFile>& files);

// Stages and commits one file.
void write_file_atomically(const std::filesystem::path& target, std::string_view bytes,
                           const ReplaceOptions& options = {});

// Removes the temporary files that writers killed between staging and committing left in the
// folder: regular files named .tavrin-<process id>-<number>.tmp whose process no longer runs.
// Nothing else is touched, and a file that cannot be removed is left without complaint.
void remove_stale_temporary_files(const std::filesystem::path& folder);

}  // namespace tavrin
