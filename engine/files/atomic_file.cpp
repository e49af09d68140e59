#include "engine/files/atomic_file.h"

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

#include "engine/text/ascii_text.h"
#include "tavrin/engine_error.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kTemporaryPrefix = ".tavrin-";
constexpr std::string_view kTemporarySuffix = ".tmp";

// As many links as the system itself follows in one path.
constexpr int kMaxLinks = 40;

constexpr const char* kReadOnly = "the file is read-only";
constexpr const char* kNotRegular = "it is not a regular file";
constexpr const char* kTemporaryReplaced =
    "something else came to stand in place of its temporary file";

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

// A file named through an open folder.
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
// counts, or why it may not go there. A folder, a read-only file and the protected file, or a link
// to it, are not replaced at all; a link or special file is replaced like nothing, unless only a
// regular file may be replaced there.
struct Replaced {
  std::optional<struct stat> file;
  std::string refusal;  // empty when the new file may go there
  bool is_protected = false;
};

bool is_protected(const struct stat& status, const std::optional<ProtectedFile>& protect) {
  return protect && status.st_dev == protect->device && status.st_ino == protect->inode;
}

Replaced look_at_target(At file, uid_t euid, bool only_regular,
                        const std::optional<ProtectedFile>& protect) {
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
    return {std::nullopt, only_regular ? kNotRegular : std::string()};
  }
  if (is_read_only(file, status, euid)) {
    return {std::nullopt, kReadOnly};
  }
  return {status, {}};
}

std::optional<struct stat> replaced_file(const fs::path& target, At file, uid_t euid,
                                         bool only_regular,
                                         const std::optional<ProtectedFile>& protect) {
  Replaced replaced = look_at_target(file, euid, only_regular, protect);
  if (replaced.is_protected) {
    throw ReplacesProtectedFile(target, *protect);
  }
  if (!replaced.refusal.empty()) {
    throw_write_error(target, replaced.refusal);
  }
  return replaced.file;
}

struct TemporaryFile {
  std::string name;
  int fd = -1;  // -1 with errno set when no file could be created
  struct stat status {};
};

// Creates a new, unused regular file in the folder, with the mode given less the umask. Nothing
// that stands there already is opened: neither a link is followed nor a FIFO waited for.
TemporaryFile create_temporary_file(int folder_fd, pid_t pid, mode_t mode) {
  TemporaryFile temporary;
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary.name = temporary_name(pid);
    temporary.fd =
        ::openat(folder_fd, temporary.name.c_str(),
                 O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, mode);
    if (temporary.fd < 0) {
      if (errno != EEXIST) {
        return temporary;
      }
      continue;
    }
    if (::fstat(temporary.fd, &temporary.status) == 0 && S_ISREG(temporary.status.st_mode)) {
      return temporary;
    }
    const int error_number = errno;  // a file created here is regular: fstat failed
    ::close(temporary.fd);
    ::unlinkat(folder_fd, temporary.name.c_str(), 0);
    temporary.fd = -1;
    errno = error_number;
    return temporary;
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
  // What is written is text, which runs as no program: setuid, setgid and sticky stay behind.
  const mode_t bits = replaced.st_mode & 0777;
  if (created->bits == bits) {
    return 0;
  }
  return ::fchmod(fd, bits) == 0 ? 0 : errno;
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

#if defined(__linux__)
// One syncfs per file system writes back the data and folder entries of all the files at once
// (commit_staged_files); a flush per file costs a disk round trip each and makes a large export
// many times slower.
int flush_written_file(int) {
  return 0;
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

// Elsewhere each file is flushed while it is open, rather than opened again to be flushed.
int flush_written_file(int fd) {
  return flush_to_disk(fd) == 0 ? 0 : errno;
}
#endif

// Writes the bytes to a new temporary file in the folder, with the permissions of the file that
// it will replace, and stages it as the file of that name. Throws, leaving no file, when it fails,
// naming the target as `shown`.
StagedFile write_staged(std::shared_ptr<const OpenFolder> folder, const std::string& name,
                        pid_t pid, const std::optional<struct stat>& replaced,
                        std::string_view bytes, std::optional<NewFileStatus>& created,
                        const fs::path& shown) {
  // Never more open than the replaced file, even before its bits are taken over.
  const mode_t mode = replaced ? replaced->st_mode & 0777 : 0666;
  const TemporaryFile temporary = create_temporary_file(folder->fd(), pid, mode);
  if (temporary.fd < 0) {
    throw_write_error(shown, errno);
  }
  int error_number = replaced ? take_permissions(temporary.fd, *replaced, mode, created) : 0;
  if (error_number == 0) {
    error_number = write_all(temporary.fd, bytes);
  }
  if (error_number == 0) {
    error_number = flush_written_file(temporary.fd);
  }
  if (::close(temporary.fd) != 0 && error_number == 0) {
    error_number = errno;
  }
  if (error_number != 0) {
    ::unlinkat(folder->fd(), temporary.name.c_str(), 0);
    throw_write_error(shown, error_number);
  }
  StagedFile staged;
  staged.folder = std::move(folder);
  staged.temporary = temporary.name;
  staged.name = name;
  staged.temporary_inode = temporary.status.st_ino;
  staged.replaces_file = replaced.has_value();
  return staged;
}

struct SyncFailure {
  fs::path path;
  int error_number = 0;
};

#if defined(__linux__)

// One syncfs per file system, through a folder held open on it; an export's files come folder by
// folder.
std::optional<SyncFailure> sync_file_systems(const std::vector<StagedFile>& files) {
  std::set<dev_t> synced;
  const OpenFolder* last_folder = nullptr;
  for (const StagedFile& file : files) {
    if (file.folder.get() == last_folder) {
      continue;
    }
    last_folder = file.folder.get();
    if (synced.insert(last_folder->identity().device).second && ::syncfs(last_folder->fd()) != 0) {
      return SyncFailure{file.target(), errno};
    }
  }
  return std::nullopt;
}

std::optional<SyncFailure> flush_data(const std::vector<StagedFile>& files) {
  return sync_file_systems(files);
}

std::optional<SyncFailure> flush_renames(const std::vector<StagedFile>& files) {
  return sync_file_systems(files);
}

#else

std::optional<SyncFailure> flush_data(const std::vector<StagedFile>&) {
  return std::nullopt;  // each file was flushed when it was written
}

std::optional<SyncFailure> flush_renames(const std::vector<StagedFile>& files) {
  std::set<const OpenFolder*> folders;
  for (const StagedFile& file : files) {
    if (folders.insert(file.folder.get()).second && flush_to_disk(file.folder->fd()) != 0) {
      return SyncFailure{file.folder->path(), errno};
    }
  }
  return std::nullopt;
}

#endif

void remove_temporaries(const std::vector<StagedFile>& files, std::size_t first) {
  for (std::size_t i = first; i < files.size(); ++i) {
    ::unlinkat(files[i].folder->fd(), files[i].temporary.c_str(), 0);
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

// "" while the temporary file is the one written; otherwise why the staged file cannot be
// committed. Another user of a shared folder may have put something else in its place.
std::string temporary_failure(const StagedFile& file) {
  struct stat status {};
  if (::fstatat(file.folder->fd(), file.temporary.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
    return std::strerror(errno);
  }
  return S_ISREG(status.st_mode) && status.st_ino == file.temporary_inode ? std::string()
                                                                          : kTemporaryReplaced;
}

#if defined(__linux__)
// The staged file gets the permissions of a regular file that came to stand at its target after
// its folder was read; 0 or the errno of the failure.
int take_permissions_after(const StagedFile& file, const struct stat& replaced) {
  const int fd = ::openat(file.folder->fd(), file.temporary.c_str(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    return errno;
  }
  struct stat status {};
  int error_number = ::fstat(fd, &status) != 0 ? errno : 0;
  if (error_number == 0 && status.st_ino != file.temporary_inode) {
    error_number = EEXIST;
  }
  std::optional<NewFileStatus> created;
  if (error_number == 0) {
    error_number = take_permissions(fd, replaced, 0, created);
  }
  ::close(fd);
  return error_number;
}
#endif

// Renames the staged file over its target; "" or why it failed.
std::string rename_failure(const StagedFile& file) {
  if (std::string failure = temporary_failure(file); !failure.empty()) {
    return failure;
  }
  const int fd = file.folder->fd();
  const char* temporary = file.temporary.c_str();
  const char* target = file.name.c_str();
#if defined(__linux__)
  if (file.replaces_nothing) {
    if (::renameat2(fd, temporary, fd, target, RENAME_NOREPLACE) == 0) {
      return {};
    }
    // EEXIST: a file came to stand there since the folder was read, or a folder that ignores case
    // holds it under another spelling. EINVAL: the file system cannot rename without replacing.
    if (errno != EEXIST && errno != EINVAL) {
      return std::strerror(errno);
    }
    const Replaced replaced = look_at_target({fd, target}, ::geteuid(), false, {});
    if (!replaced.refusal.empty()) {
      return replaced.refusal;
    }
    if (replaced.file) {
      if (const int error_number = take_permissions_after(file, *replaced.file)) {
        return error_number == EEXIST ? kTemporaryReplaced : std::strerror(error_number);
      }
    }
  }
#endif
  return ::renameat(fd, temporary, fd, target) == 0 ? std::string() : std::strerror(errno);
}

// The folder that holds the file at the path, opened; throws naming `shown` when it cannot be.
std::shared_ptr<const OpenFolder> open_folder_of(const fs::path& file, const fs::path& shown) {
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    throw_write_error(shown, errno);
  }
  return std::make_shared<const OpenFolder>(fd, file.parent_path());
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

OpenFolder::OpenFolder(int fd, fs::path path) : fd_(fd), path_(std::move(path)) {
  struct stat status {};
  if (::fstat(fd_, &status) == 0) {
    identity_ = {status.st_dev, status.st_ino};
  }
}

OpenFolder::~OpenFolder() {
  ::close(fd_);
}

StagedFile stage_file(const fs::path& target, std::string_view bytes,
                      const ReplaceOptions& options) {
  const fs::path file = options.write_through_links ? end_of_links(target) : target;
  std::shared_ptr<const OpenFolder> folder = open_folder_of(file, target);
  const std::string name = file.filename().string();
  const std::optional<struct stat> replaced =
      replaced_file(target, {folder->fd(), name.c_str()}, ::geteuid(), options.write_through_links,
                    options.protect);
  std::optional<NewFileStatus> created;
  return write_staged(std::move(folder), name, ::getpid(), replaced, bytes, created, target);
}

StagingFolder::StagingFolder(int fd, fs::path path, Contents contents,
                             std::optional<ProtectedFile> protect)
    : StagingFolder(fd, std::move(path), contents, std::move(protect), ::getpid(), ::geteuid()) {}

StagingFolder::StagingFolder(int fd, fs::path path, Contents contents,
                             std::optional<ProtectedFile> protect, pid_t pid, uid_t euid)
    : folder_(std::make_shared<const OpenFolder>(fd, std::move(path))),
      protect_(std::move(protect)),
      pid_(pid),
      euid_(euid) {
  // Elsewhere a folder may ignore case, and a file of the same name but for case would be
  // replaced without a look: every file is looked at.
#if defined(__linux__)
  if (contents == Contents::just_created) {
    names_.emplace();
  } else if (contents == Contents::existing) {
    names_ = read_names(fd, pid_);
  }
#else
  if (contents == Contents::existing) {
    read_names(fd, pid_);
  }
#endif
}

StagingFolder StagingFolder::inside(int fd, const std::string& name, Contents contents) const {
  return StagingFolder(fd, path() / name, contents, protect_, pid_, euid_);
}

StagedFile StagingFolder::stage(const std::string& name, std::string_view bytes) {
  const fs::path target = path() / name;
  const bool replaces_nothing = names_ && !names_->contains(name);
  std::optional<struct stat> replaced;
  if (!replaces_nothing) {
    replaced = replaced_file(target, {fd(), name.c_str()}, euid_, false, protect_);
  }
  StagedFile staged = write_staged(folder_, name, pid_, replaced, bytes, new_files_, target);
  staged.replaces_nothing = replaces_nothing;
  return staged;
}

void commit_staged_files(const std::vector<StagedFile>& files) {
  if (const std::optional<SyncFailure> failure = flush_data(files)) {
    remove_temporaries(files, 0);
    throw_write_error(failure->path, failure->error_number);
  }
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (const std::string failure = rename_failure(files[i]); !failure.empty()) {
      remove_temporaries(files, i);
      throw_write_error(files[i].target(), failure);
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
