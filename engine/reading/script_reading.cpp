#include "engine/reading/script_reading.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "engine/reading/final_draft_script.h"
#include "engine/reading/pdf/pdf_reading.h"
#include "engine/reading/script_format.h"
#include "engine/script/script_text.h"
#include "tavrin/engine_error.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxScriptBytes = std::size_t{2} << 30;
constexpr std::size_t kMaxGrowth = std::size_t{64} << 20;
constexpr std::size_t kReadBlock = std::size_t{1} << 16;

[[noreturn]] void throw_read_error(const fs::path& path, int error) {
  throw EngineError(path, std::string("could not be read: ") + std::strerror(error));
}

[[noreturn]] void throw_too_large(const fs::path& path) {
  throw EngineError(path, "is larger than 2 GiB, too large for a script");
}

// Only regular files are scripts: reading a FIFO may wait for a writer forever, and a device
// such as /dev/zero never ends. A folder keeps the system's own description.
void check_script_file(const fs::path& path, const struct stat& status) {
  if (S_ISDIR(status.st_mode)) {
    throw_read_error(path, EISDIR);
  }
  if (!S_ISREG(status.st_mode)) {
    throw EngineError(path, "is not a regular file");
  }
  if (static_cast<std::uintmax_t>(status.st_size) > kMaxScriptBytes) {
    throw_too_large(path);
  }
}

// A file open for reading, closed when it goes. O_NONBLOCK keeps the open from waiting for the
// writer of a FIFO; it changes nothing for a regular file.
class OpenFile {
 public:
  explicit OpenFile(const fs::path& path)
      : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)) {
    if (fd_ < 0) {
      throw_read_error(path, errno);
    }
  }
  ~OpenFile() { ::close(fd_); }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;

  int fd() const { return fd_; }

 private:
  int fd_;
};

struct stat status_of(const fs::path& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) {
    throw_read_error(path, errno);
  }
  return status;
}

struct stat status_of(const fs::path& path, const OpenFile& file) {
  struct stat status {};
  if (::fstat(file.fd(), &status) != 0) {
    throw_read_error(path, errno);
  }
  return status;
}

// A Final Draft file too large to parse is refused before it is read whole, by the start of it.
void check_final_draft_size(const fs::path& path, const OpenFile& file, const struct stat& status) {
  if (static_cast<std::uintmax_t>(status.st_size) <= kMaxFinalDraftBytes) {
    return;
  }
  std::string start(std::size_t{64} << 10, '\0');
  const ssize_t n = ::pread(file.fd(), start.data(), start.size(), 0);
  start.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  if (script_format(path, start) == ScriptFormat::final_draft) {
    throw EngineError(path, "is larger than 100 MB");
  }
}

// A buffer of size zero bytes. On Linux the part of a large one that fills whole huge pages is
// asked to be backed by them before it is first touched: a script of 200 MB would otherwise take
// 50,000 page faults, which on a virtual machine cost more than the reading itself.
std::string read_buffer(std::size_t size) {
  std::string buffer;
  buffer.reserve(size);
#ifdef MADV_HUGEPAGE
  constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
  const auto start = reinterpret_cast<std::uintptr_t>(buffer.data());
  const std::uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
  const std::uintptr_t last = (start + size) & ~(kHugePage - 1);
  if (last > first) {
    ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);  // only a hint
  }
#endif
  buffer.resize(size);
  return buffer;
}

// Reads the whole script; the size it has when opened only sets the first capacity, so a file
// that grows or shrinks meanwhile is still read to its end, unless it grows by more than 64 MiB
// or past 2 GiB: some files (of /proc, say) report a size of 0 and give without end. The path is
// looked at before it is opened, so that no device or FIFO is opened at all, and the open file
// once more, in case another file has taken the path's place meanwhile.
std::string read_bytes(const fs::path& path) {
  check_script_file(path, status_of(path));
  const OpenFile file(path);
  const struct stat status = status_of(path, file);
  check_script_file(path, status);
  check_final_draft_size(path, file, status);
  const auto reported = static_cast<std::size_t>(status.st_size);
  const std::size_t most = std::min(kMaxScriptBytes, reported + kMaxGrowth);
  std::string bytes = read_buffer(reported > 0 ? reported + 1 : kReadBlock);
  std::size_t size = 0;
  for (;;) {
    if (size == bytes.size()) {
      if (size > most) {
        if (most == kMaxScriptBytes) {
          throw_too_large(path);
        }
        throw EngineError(path, "gives far more bytes than its size of " +
                                    std::to_string(reported) + " says; it is no script file");
      }
      // Past the bound by whole blocks: some files (of /proc) take only reads of whole entries.
      bytes.resize(std::min(bytes.size() * 2, most + kReadBlock));
    }
    const ssize_t n = ::read(file.fd(), bytes.data() + size, bytes.size() - size);
    if (n > 0) {
      size += static_cast<std::size_t>(n);
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      throw_read_error(path, errno);
    }
  }
  bytes.resize(size);
  return bytes;
}

}  // namespace

ScriptFile read_script(const std::filesystem::path& script, const StopRequest& stop) {
  std::string bytes = read_bytes(script);
  const ScriptFormat format = script_format(script, bytes);
  if (format != ScriptFormat::pdf) {
    return {format, script_format_reader(format).read(std::move(bytes), script), {}};
  }
  ScriptText text = read_pdf_script(bytes, script, {}, stop);
  return {format, std::move(text), std::move(bytes)};
}

}  // namespace tavrin
