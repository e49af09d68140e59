#include "engine/atomic_file.h"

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

#include "engine/ascii_text.h"
#include "engine/engine_error.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kTemporaryPrefix = ".tavrin-";
constexpr std::string_view kTemporarySuffix = ".tmp";

// As many links as the system itself follows in one path.
constexpr int kMaxLinks = 40;

[[noreturn]] void throw_write_error(const fs::path& target, const std::string& reason) {
  throw EngineError(target, "could not be written: " + reason);
}

[[noreturn]] void throw_write_error(const fs::path& target, int error_number) {
  throw_write_error(target, std::strerror(error_number));
}

// A short name of its own, so that a target name close to the length limit still leaves room.
// The process id keeps concurrent writers apart and tells a name left behind by a crash.
fs::path temporary_name(const fs::path& file) {
  static std::atomic<unsigned long> counter = 0;
  std::string name(kTemporaryPrefix);
  name += std::to_string(::getpid());
  name += '-';
  name += std::to_string(++counter);
  name += kTemporarySuffix;
  return file.parent_path() / name;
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

// The owner's write bit is how a user protects a file, and it must hold for the superuser too,
// whom access() lets write anything. access() adds the files of others that the user may not write.
bool is_read_only(const fs::path& file, const struct stat& status) {
  return (status.st_mode & S_IWUSR) == 0 ||
         (::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES);
}

// The regular file that the new file will replace, if there is one. A link or special file at
// the path is replaced like nothing; a folder or a read-only file is not replaced at all.
std::optional<struct stat> replaced_file(const fs::path& target, const fs::path& file) {
  struct stat status {};
  if (::lstat(file.c_str(), &status) != 0) {
    if (errno == ENOENT) {
      return std::nullopt;
    }
    throw_write_error(target, errno);
  }
  if (S_ISDIR(status.st_mode)) {
    throw_write_error(target, EISDIR);
  }
  if (!S_ISREG(status.st_mode)) {
    return std::nullopt;
  }
  if (is_read_only(file, status)) {
    throw_write_error(target, "the file is read-only");
  }
  return status;
}

struct TemporaryFile {
  fs::path path;
  int fd = -1;  // -1 with errno set when no file could be created
};

// Creates a new, unused file beside the given one.
TemporaryFile create_temporary_file(const fs::path& file) {
  TemporaryFile temporary;
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary.path = temporary_name(file);
    temporary.fd = ::open(temporary.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (temporary.fd >= 0 || errno != EEXIST) {
      return temporary;
    }
  }
  return temporary;
}

// Gives the new file the owner, group and permission bits of the replaced one before any byte is
// written, so that a private file is never readable by others. Only the superuser may give a file
// away, but anyone may give it one of their own groups; otherwise the file stays the user's.
// Returns 0 or the errno of the failed change of bits.
int take_permissions(int fd, const struct stat& replaced) {
  if (::fchown(fd, replaced.st_uid, replaced.st_gid) != 0) {
    std::ignore = ::fchown(fd, static_cast<uid_t>(-1), replaced.st_gid);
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
  fs::path last_folder;
  for (const StagedFile& file : files) {
    const fs::path& path = file.*through;
    if (path.parent_path() == last_folder) {
      continue;
    }
    last_folder = path.parent_path();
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

}  // namespace

StagedFile stage_file(const fs::path& target, std::string_view bytes,
                      const ReplaceOptions& options) {
  const fs::path file = options.write_through_links ? end_of_links(target) : target;
  const std::optional<struct stat> replaced = replaced_file(target, file);
  const TemporaryFile temporary = create_temporary_file(file);
  if (temporary.fd < 0) {
    throw_write_error(target, errno);
  }
  int error_number = replaced ? take_permissions(temporary.fd, *replaced) : 0;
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
  return {temporary.path, file};
}

void commit_staged_files(const std::vector<StagedFile>& files) {
  if (const std::optional<SyncFailure> failure = flush_data(files)) {
    remove_temporaries(files, 0);
    throw_write_error(failure->path, failure->error_number);
  }
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (std::rename(files[i].temporary.c_str(), files[i].target.c_str()) != 0) {
      const int error_number = errno;
      remove_temporaries(files, i);
      throw_write_error(files[i].target, error_number);
    }
  }
  if (const std::optional<SyncFailure> failure = flush_renames(files)) {
    throw_write_error(failure->path, failure->error_number);
  }
}

void write_file_atomically(const fs::path& target, std::string_view bytes,
                           const ReplaceOptions& options) {
  commit_staged_files({stage_file(target, bytes, options)});
}

void remove_stale_temporary_files(const fs::path& folder) {
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    const std::optional<pid_t> writer = writer_of(entry->path().filename().native());
    std::error_code ignored;
    if (writer && *writer != ::getpid() &&
        entry->symlink_status(ignored).type() == fs::file_type::regular && !is_running(*writer)) {
      fs::remove(entry->path(), ignored);
    }
  }
}

}  // namespace tavrin
