#include "engine/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/engine_error.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void throw_write_error(const fs::path& target, int error_number) {
  throw EngineError("Could not write \"" + target.string() + "\": " + std::strerror(error_number));
}

// A short name of its own, so that a target name close to the length limit still leaves room.
// The process id keeps concurrent writers apart; a name left behind by a crash is skipped.
fs::path temporary_name(const fs::path& target) {
  static std::atomic<unsigned long> counter = 0;
  std::string name = ".tavrin-";
  name += std::to_string(::getpid());
  name += '-';
  name += std::to_string(++counter);
  name += ".tmp";
  return target.parent_path() / name;
}

struct TemporaryFile {
  fs::path path;
  int fd = -1;  // -1 with errno set when no file could be created
};

// Creates a new, unused file beside the target.
TemporaryFile create_temporary_file(const fs::path& target) {
  TemporaryFile file;
  for (int attempt = 0; attempt < 100; ++attempt) {
    file.path = temporary_name(target);
    file.fd = ::open(file.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (file.fd >= 0 || errno != EEXIST) {
      return file;
    }
  }
  return file;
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

}  // namespace

void write_file_atomically(const fs::path& target, std::string_view bytes) {
  const TemporaryFile temporary = create_temporary_file(target);
  if (temporary.fd < 0) {
    throw_write_error(target, errno);
  }
  int error_number = write_all(temporary.fd, bytes);
  if (::close(temporary.fd) != 0 && error_number == 0) {
    error_number = errno;
  }
  if (error_number == 0 && std::rename(temporary.path.c_str(), target.c_str()) != 0) {
    error_number = errno;
  }
  if (error_number != 0) {
    ::unlink(temporary.path.c_str());
    throw_write_error(target, error_number);
  }
}

}  // namespace tavrin
