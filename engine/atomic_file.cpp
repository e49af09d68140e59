#include "engine/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>

#include "engine/ascii_text.h"
#include "engine/engine_error.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kTemporaryPrefix = ".tavrin-";
constexpr std::string_view kTemporarySuffix = ".tmp";

// As many links as the system itself follows in one path.
constexpr int kMaxLinks = 40;

constexpr const char* kReadOnly = "the file is read-only";

[[noreturn]] void throw_write_error(const fs::path& target, const std::string& reason) {
  throw EngineError(target, "could not be written: " + reason);
}

[[noreturn]] void throw_write_error(const fs::path& target, int error_number) {
  throw_write_error(target, std::strerror(error_number));
}

// A short name of its own, so that a target name close to the length limit still leaves room.
// The process id keeps concurrent writers apart and tells a name left behind by a crash.
std::string temporary_name(pid_t pid) {
  static std::atomic<unsigned long> counter = 0;
  std::string name(kTemporaryPrefix);
  name += std::to_string(pid);
  name += '-';
  name += std::to_string(++counter);
  name += kTemporarySuffix;
  return name;
}

// The end of the chain of symbolic links that starts at the target; a relative link counts from
// the folder that holds it. A path that is no link, or where nothing is, ends the chain.
fs::path end_of_links(const fs::path& target) {
  fs::path path = target;
  for (int link = 0; link < kMaxLinks; ++link) {
    std::error_code not_a_link;
    const fs::path next = fs::read_symlink(path, not_a_link);
    if (not_a_link) {
      return path;
    }
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
  throw_write_error(target, ELOOP);
}

// A file named through an open folder, or with AT_FDCWD through its own path.
struct At {
  int folder;
  const char* name;
};

// The owner's write bit is how a user protects a file, and it must hold for the superuser too,
// whom access() lets write anything. access() adds the files of others that the user may not write;
// for the user's own files it would only repeat the owner's bits.
bool is_read_only(At file, const struct stat& status, uid_t euid) {
  return (status.st_mode & S_IWUSR) == 0 ||
         (status.st_uid != euid && ::faccessat(file.folder, file.name, W_OK, AT_EACCESS) != 0 &&
          errno == EACCES);
}

// What stands where the new file goes: a regular file that it will replace, or nothing that
// counts, or why it may not go there. A link or special file is replaced like nothing; a folder,
// a read-only file and the protected file, or a link to it, are not replaced at all.
struct Replaced {
  std::optional<struct stat> file;
  std::string refusal;  // empty when the new file may go there
  bool is_protected = false;
};

bool is_protected(const struct stat& status, const std::optional<ProtectedFile>& protect) {
  return protect && status.st_dev == protect->device && status.st_ino == protect->inode;
}

Replaced look_at_target(At file, uid_t euid, const std::optional<ProtectedFile>& protect) {
  struct stat status {};
  if (::fstatat(file.folder, file.name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
    return {std::nullopt, errno == ENOENT ? std::string() : std::strerror(errno)};
  }
  struct stat linked {};
  if (is_protected(status, protect) ||
      (S_ISLNK(status.st_mode) && protect && ::fstatat(file.folder, file.name, &linked, 0) == 0 &&
       is_protected(linked, protect))) {
    return {std::nullopt, {}, true};
  }
  if (S_ISDIR(status.st_mode)) {
    return {std::nullopt, std::strerror(EISDIR)};
  }
  if (!S_ISREG(status.st_mode)) {
    return {};
  }
  if (is_read_only(file, status, euid)) {
    return {std::nullopt, kReadOnly};
  }
  return {status, {}};
}

std::optional<struct stat> replaced_file(const fs::path& target, At file, uid_t euid,
                                         const std::optional<ProtectedFile>& protect) {
  Replaced replaced = look_at_target(file, euid, protect);
  if (replaced.is_protected) {
    throw ReplacesProtectedFile(target, *protect);
  }
  if (!replaced.refusal.empty()) {
    throw_write_error(target, replaced.refusal);
  }
  return replaced.file;
}

struct TemporaryFile {
  fs::path path;
  int fd = -1;  // -1 with errno set when no file could be created
};

// Creates a new, unused file in the folder, with the mode given less the umask.
TemporaryFile create_temporary_file(int folder_fd, const fs::path& folder, pid_t pid, mode_t mode) {
  TemporaryFile temporary;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = temporary_name(pid);
    temporary.path = folder / name;
    const char* at = folder_fd == AT_FDCWD ? temporary.path.c_str() : name.c_str();
    temporary.fd = ::openat(folder_fd, at, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (temporary.fd >= 0 || errno != EEXIST) {
      return temporary;
    }
  }
  return temporary;
}

// The same for every file of a folder, it is asked for once. Should the umask grow meanwhile, a
// file only ends up more private than believed.
using NewFileStatus = StagingFolder::NewFileStatus;

// Gives the new file the owner, group and permission bits of the replaced one before any byte is
// written, so that a private file is never readable by others. Only the superuser may give a file
// away, but anyone may give it one of their own groups; otherwise the file stays the user's. What
// the new file has already is left alone. Returns 0 or the errno of the failure.
int take_permissions(int fd, const struct stat& replaced, mode_t asked,
                     std::optional<NewFileStatus>& created) {
  if (!created || created->asked != asked) {
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
      return errno;
    }
    created = NewFileStatus{asked, status.st_uid, status.st_gid, status.st_mode & 07777};
  }
  if ((created->owner != replaced.st_uid || created->group != replaced.st_gid) &&
      ::fchown(fd, replaced.st_uid, replaced.st_gid) != 0) {
    std::ignore = ::fchown(fd, static_cast<uid_t>(-1), replaced.st_gid);
  }
  if (created->bits == (replaced.st_mode & 07777)) {
    return 0;
  }
  return ::fchmod(fd, replaced.st_mode & 07777) == 0 ? 0 : errno;
}

// Returns 0 or the errno of the failed write.
int write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

// Writes the bytes to a new temporary file in the folder, with the permissions of the file that
// it will replace, and gives its path. Throws, leaving no file, when it fails.
fs::path write_temporary_file(int folder_fd, const fs::path& folder, pid_t pid,
                              const fs::path& target, const std::optional<struct stat>& replaced,
                              std::string_view bytes, std::optional<NewFileStatus>& created) {
  // Never more open than the replaced file, even before its bits are taken over.
  const mode_t mode = replaced ? replaced->st_mode & 0777 : 0666;
  const TemporaryFile temporary = create_temporary_file(folder_fd, folder, pid, mode);
  if (temporary.fd < 0) {
    throw_write_error(target, errno);
  }
  int error_number = replaced ? take_permissions(temporary.fd, *replaced, mode, created) : 0;
  if (error_number == 0) {
    error_number = write_all(temporary.fd, bytes);
  }
  if (::close(temporary.fd) != 0 && error_number == 0) {
    error_number = errno;
  }
  if (error_number != 0) {
    ::unlink(temporary.path.c_str());
    throw_write_error(target, error_number);
  }
  return temporary.path;
}

struct SyncFailure {
  fs::path path;
  int error_number = 0;
};

// Opens the path with the flags and hands the descriptor to the flush; 0 or the errno of failure.
int flush_path(const fs::path& path, int flags, int (*flush)(int)) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0) {
    return errno;
  }
  int error_number = flush(fd) == 0 ? 0 : errno;
  if (::close(fd) != 0 && error_number == 0) {
    error_number = errno;
  }
  return error_number;
}

#if defined(__linux__)

// One syncfs per file system writes back the data and folder entries of all the files at once;
// a flush per file costs a disk round trip each and makes a large export many times slower. Each
// file system is reached through the given path of a file on it; the files of one folder lie on
// one file system, and an export's files come folder by folder.
std::optional<SyncFailure> sync_file_systems(const std::vector<StagedFile>& files,
                                             fs::path StagedFile::*through) {
  std::set<dev_t> synced;
  std::optional<std::string_view> last_folder;
  for (const StagedFile& file : files) {
    const fs::path& path = file.*through;
    // Compared as text: taking every path apart would cost more than the rest of this loop.
    const std::string_view text = path.native(), folder = text.substr(0, text.rfind('/') + 1);
    if (folder == last_folder) {
      continue;
    }
    last_folder = folder;
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
      return SyncFailure{file.target, errno};
    }
    if (synced.insert(status.st_dev).second) {
      if (const int error_number = flush_path(path, O_WRONLY, ::syncfs)) {
        return SyncFailure{file.target, error_number};
      }
    }
  }
  return std::nullopt;
}

std::optional<SyncFailure> flush_data(const std::vector<StagedFile>& files) {
  return sync_file_systems(files, &StagedFile::temporary);
}

std::optional<SyncFailure> flush_renames(const std::vector<StagedFile>& files) {
  return sync_file_systems(files, &StagedFile::target);
}

#else

// fsync on macOS leaves the data in the disk's own cache; F_FULLFSYNC flushes that too.
int flush_to_disk(int fd) {
#if defined(F_FULLFSYNC)
  if (::fcntl(fd, F_FULLFSYNC) == 0) {
    return 0;
  }
#endif
  return ::fsync(fd);
}

std::optional<SyncFailure> flush_data(const std::vector<StagedFile>& files) {
  for (const StagedFile& file : files) {
    if (const int error_number = flush_path(file.temporary, O_WRONLY, flush_to_disk)) {
      return SyncFailure{file.target, error_number};
    }
  }
  return std::nullopt;
}

std::optional<SyncFailure> flush_renames(const std::vector<StagedFile>& files) {
  std::set<fs::path> folders;
  for (const StagedFile& file : files) {
    if (const fs::path folder = file.target.parent_path(); folders.insert(folder).second) {
      if (const int error_number = flush_path(folder, O_RDONLY, flush_to_disk)) {
        return SyncFailure{folder, error_number};
      }
    }
  }
  return std::nullopt;
}

#endif

void remove_temporaries(const std::vector<StagedFile>& files, std::size_t first) {
  for (std::size_t i = first; i < files.size(); ++i) {
    ::unlink(files[i].temporary.c_str());
  }
}

// The process id in a name of the form .tavrin-<digits>-<digits>.tmp; nothing for any other name.
std::optional<pid_t> writer_of(std::string_view name) {
  if (!name.starts_with(kTemporaryPrefix) || !name.ends_with(kTemporarySuffix)) {
    return std::nullopt;
  }
  name.remove_prefix(kTemporaryPrefix.size());
  name.remove_suffix(kTemporarySuffix.size());
  const std::size_t dash = name.find('-');
  const std::string_view pid_digits = name.substr(0, dash);
  if (dash == std::string_view::npos || !is_ascii_digits(pid_digits) ||
      !is_ascii_digits(name.substr(dash + 1))) {
    return std::nullopt;
  }
  pid_t pid = 0;
  const auto result =
      std::from_chars(pid_digits.data(), pid_digits.data() + pid_digits.size(), pid);
  if (result.ec != std::errc() || pid <= 0) {
    return std::nullopt;
  }
  return pid;
}

bool is_running(pid_t pid) {
  return ::kill(pid, 0) == 0 || errno != ESRCH;
}

// Whether the entry is a regular file that a writer which no longer runs left behind.
bool is_stale_temporary_file(int folder_fd, const struct dirent& entry, pid_t own_pid) {
  const std::optional<pid_t> writer = writer_of(entry.d_name);
  if (!writer || *writer == own_pid) {
    return false;
  }
  bool regular = entry.d_type == DT_REG;
  if (entry.d_type == DT_UNKNOWN) {
    struct stat status {};
    regular = ::fstatat(folder_fd, entry.d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
              S_ISREG(status.st_mode);
  }
  return regular && !is_running(*writer);
}

// The names in the open folder, the stale temporary files left out and removed; nothing when the
// folder cannot be read.
std::optional<std::unordered_set<std::string>> read_names(int folder_fd, pid_t own_pid) {
  const int fd = ::openat(folder_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* folder = fd < 0 ? nullptr : ::fdopendir(fd);
  if (folder == nullptr) {
    if (fd >= 0) {
      ::close(fd);
    }
    return std::nullopt;
  }
  std::unordered_set<std::string> names;
  for (;;) {
    errno = 0;  // readdir sets it only on failure
    const struct dirent* entry = ::readdir(folder);
    if (entry == nullptr) {
      break;
    }
    if (is_stale_temporary_file(folder_fd, *entry, own_pid)) {
      ::unlinkat(folder_fd, entry->d_name, 0);
    } else {
      names.emplace(entry->d_name);
    }
  }
  const bool complete = errno == 0;
  ::closedir(folder);
  return complete ? std::optional(std::move(names)) : std::nullopt;
}

// A file's folder and its name in it, as views of its path's text; "" for a path without a folder.
struct PathParts {
  std::string_view folder, name;
};

PathParts parts_of(const fs::path& path) {
  const std::string_view text = path.native();
  const std::size_t slash = text.rfind('/');
  if (slash == std::string_view::npos) {
    return {{}, text};
  }
  return {text.substr(0, slash + 1), text.substr(slash + 1)};
}

// The folder of the staged files being renamed, held open so that each rename names its files in
// it rather than walking both paths anew: staged files come folder by folder.
class RenameFolder {
 public:
  RenameFolder() = default;
  RenameFolder(const RenameFolder&) = delete;
  RenameFolder& operator=(const RenameFolder&) = delete;
  ~RenameFolder() { close(); }

  // The open folder, or AT_FDCWD for the working folder and when it cannot be opened: the
  // rename then goes through the paths and tells what failed.
  int open(std::string_view folder) {
    if (folder != folder_ || fd_ == -1) {
      close();
      folder_ = folder;
      fd_ = folder.empty()
                ? AT_FDCWD
                : ::open(std::string(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    return fd_ < 0 ? AT_FDCWD : fd_;
  }

 private:
  void close() {
    if (fd_ >= 0) {
      ::close(fd_);
    }
    fd_ = -1;
  }

  std::string folder_;
  int fd_ = -1;
};

// Renames the staged file over its target; "" or why it failed. Both lie in one folder, which
// `folder` holds open.
std::string rename_failure(const StagedFile& file, RenameFolder& folder) {
  const PathParts temporary = parts_of(file.temporary), target = parts_of(file.target);
  const bool in_one_folder = temporary.folder == target.folder;
  const int fd = in_one_folder ? folder.open(target.folder) : AT_FDCWD;
  // A name ends its path's text, so it ends where the path does.
  const char* temporary_name = fd == AT_FDCWD ? file.temporary.c_str() : temporary.name.data();
  const char* target_name = fd == AT_FDCWD ? file.target.c_str() : target.name.data();
#if defined(__linux__)
  if (file.replaces_nothing) {
    if (::renameat2(fd, temporary_name, fd, target_name, RENAME_NOREPLACE) == 0) {
      return {};
    }
    // EEXIST: a file came to stand there since the folder was read, or a folder that ignores case
    // holds it under another spelling. EINVAL: the file system cannot rename without replacing.
    if (errno != EEXIST && errno != EINVAL) {
      return std::strerror(errno);
    }
    const Replaced replaced = look_at_target({fd, target_name}, ::geteuid(), {});
    if (!replaced.refusal.empty()) {
      return replaced.refusal;
    }
    if (replaced.file) {
      const int temporary_fd = ::openat(fd, temporary_name, O_RDONLY | O_CLOEXEC);
      std::optional<NewFileStatus> created;
      const int error_number =
          temporary_fd < 0 ? errno : take_permissions(temporary_fd, *replaced.file, 0, created);
      if (temporary_fd >= 0) {
        ::close(temporary_fd);
      }
      if (error_number != 0) {
        return std::strerror(error_number);
      }
    }
  }
#endif
  return ::renameat(fd, temporary_name, fd, target_name) == 0 ? std::string()
                                                              : std::strerror(errno);
}

}  // namespace

std::optional<ProtectedFile> protected_file(const fs::path& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) {
    return std::nullopt;
  }
  return ProtectedFile{path, status.st_dev, status.st_ino};
}

ReplacesProtectedFile::ReplacesProtectedFile(const fs::path& target, const ProtectedFile& file)
    : EngineError(target, "would replace the script " + quoted(file.path) +
                              ": Tavrin never writes over the script it reads") {}

StagedFile stage_file(const fs::path& target, std::string_view bytes,
                      const ReplaceOptions& options) {
  const fs::path file = options.write_through_links ? end_of_links(target) : target;
  const std::optional<struct stat> replaced =
      replaced_file(target, {AT_FDCWD, file.c_str()}, ::geteuid(), options.protect);
  std::optional<NewFileStatus> created;
  return {write_temporary_file(AT_FDCWD, file.parent_path(), ::getpid(), target, replaced, bytes,
                               created),
          file};
}

StagingFolder::StagingFolder(int fd, fs::path path, Contents contents,
                             std::optional<ProtectedFile> protect)
    : StagingFolder(fd, std::move(path), contents, std::move(protect), ::getpid(), ::geteuid()) {}

StagingFolder::StagingFolder(int fd, fs::path path, Contents contents,
                             std::optional<ProtectedFile> protect, pid_t pid, uid_t euid)
    : fd_(fd), path_(std::move(path)), protect_(std::move(protect)), pid_(pid), euid_(euid) {
  // Elsewhere a folder may ignore case, and a file of the same name but for case would be
  // replaced without a look: every file is looked at.
#if defined(__linux__)
  if (contents == Contents::just_created) {
    names_.emplace();
  } else if (contents == Contents::existing) {
    names_ = read_names(fd_, pid_);
  }
#else
  if (contents == Contents::existing) {
    read_names(fd_, pid_);
  }
#endif
}

StagingFolder StagingFolder::inside(int fd, const std::string& name, Contents contents) const {
  return StagingFolder(fd, path_ / name, contents, protect_, pid_, euid_);
}

StagingFolder::StagingFolder(StagingFolder&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      path_(std::move(other.path_)),
      names_(std::move(other.names_)),
      new_files_(other.new_files_),
      protect_(std::move(other.protect_)),
      pid_(other.pid_),
      euid_(other.euid_) {}

StagingFolder& StagingFolder::operator=(StagingFolder&& other) noexcept {
  std::swap(fd_, other.fd_);
  std::swap(path_, other.path_);
  std::swap(names_, other.names_);
  std::swap(new_files_, other.new_files_);
  std::swap(protect_, other.protect_);
  pid_ = other.pid_;
  euid_ = other.euid_;
  return *this;
}

StagingFolder::~StagingFolder() {
  if (fd_ >= 0) {
    ::close(fd_);
  }
}

StagedFile StagingFolder::stage(const std::string& name, std::string_view bytes) {
  fs::path target = path_ / name;
  const bool replaces_nothing = names_ && !names_->contains(name);
  std::optional<struct stat> replaced;
  if (!replaces_nothing) {
    replaced = replaced_file(target, {fd_, name.c_str()}, euid_, protect_);
  }
  fs::path temporary = write_temporary_file(fd_, path_, pid_, target, replaced, bytes, new_files_);
  return {std::move(temporary), std::move(target), replaces_nothing};
}

void commit_staged_files(const std::vector<StagedFile>& files) {
  if (const std::optional<SyncFailure> failure = flush_data(files)) {
    remove_temporaries(files, 0);
    throw_write_error(failure->path, failure->error_number);
  }
  RenameFolder folder;
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (const std::string failure = rename_failure(files[i], folder); !failure.empty()) {
      remove_temporaries(files, i);
      throw_write_error(files[i].target, failure);
    }
  }
  if (const std::optional<SyncFailure> failure = flush_renames(files)) {
    throw_write_error(failure->path, failure->error_number);
  }
}

void discard_staged_files(const std::vector<StagedFile>& files) {
  remove_temporaries(files, 0);
}

void write_file_atomically(const fs::path& target, std::string_view bytes,
                           const ReplaceOptions& options) {
  commit_staged_files({stage_file(target, bytes, options)});
}

void remove_stale_temporary_files(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    read_names(fd, ::getpid());
    ::close(fd);
  }
}

}  // namespace tavrin
