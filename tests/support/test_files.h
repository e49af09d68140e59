#pragma once

// Small file-system helpers shared by the test suites.

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/sysmacros.h>
#endif

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace tavrin::test {

// A new folder under the system's temporary folder, removed with all it holds at the end.
class TemporaryFolder {
 public:
  explicit TemporaryFolder(std::string_view prefix = "tavrin") {
    std::string name =
        (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (::mkdtemp(name.data()) == nullptr) {
      throw std::runtime_error("cannot create a temporary folder");
    }
    path_ = name;
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void write_file(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The names in a folder, sorted.
inline std::vector<std::string> names_in(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The permission bits of what stands at the path, a link itself rather than its target.
inline mode_t permission_bits(const std::filesystem::path& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) {
    throw std::system_error(errno, std::generic_category(), path.string());
  }
  return status.st_mode & 07777;
}

// What else than a regular file may stand where a file is written: put there by another user of a
// shared folder, or named by the user.
enum class SpecialFile { fifo, socket, device };

inline const char* name_of(SpecialFile kind) {
  return kind == SpecialFile::fifo ? "FIFO" : kind == SpecialFile::socket ? "socket" : "device";
}

// Makes the special file at the path: the device is one like /dev/zero, which reads without end
// and only the superuser may make. False when it cannot be made.
inline bool make_special_file(SpecialFile kind, const std::filesystem::path& path) {
  switch (kind) {
    case SpecialFile::fifo:
      return ::mkfifo(path.c_str(), 0666) == 0;
    case SpecialFile::device:
      return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 5)) == 0;
    case SpecialFile::socket: {
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      if (path.native().size() >= sizeof address.sun_path) {
        return false;
      }
      std::strcpy(address.sun_path, path.c_str());
      const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
      const bool bound =
          fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
      if (fd >= 0) {
        ::close(fd);
      }
      return bound;
    }
  }
  return false;
}

inline std::filesystem::file_type type_of(SpecialFile kind) {
  using std::filesystem::file_type;
  return kind == SpecialFile::fifo     ? file_type::fifo
         : kind == SpecialFile::socket ? file_type::socket
                                       : file_type::character;
}

// Sets the umask for as long as it lives.
class ScopedUmask {
 public:
  explicit ScopedUmask(mode_t mask) : previous_(::umask(mask)) {}
  ~ScopedUmask() { ::umask(previous_); }
  ScopedUmask(const ScopedUmask&) = delete;
  ScopedUmask& operator=(const ScopedUmask&) = delete;

 private:
  mode_t previous_;
};

// The id of a process that no longer runs: a child started and reaped here.
inline pid_t ended_process_id() {
  const pid_t child = ::fork();
  if (child == 0) {
    ::_exit(0);
  }
  ::waitpid(child, nullptr, 0);
  return child;
}

// Makes writes beyond the given size fail (EFBIG) instead of stopping the process, for as long
// as it lives. Permissions cannot make a write fail when the tests run as root; this can.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) : previous_signal_(std::signal(SIGXFSZ, SIG_IGN)) {
    ::getrlimit(RLIMIT_FSIZE, &previous_limit_);
    const rlimit limit{bytes, previous_limit_.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previous_limit_);
    std::signal(SIGXFSZ, previous_signal_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit previous_limit_{};
  void (*previous_signal_)(int);
};

}  // namespace tavrin::test
