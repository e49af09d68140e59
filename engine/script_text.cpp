#include "engine/analysis.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "engine/engine_error.h"
#include "engine/readers/final_draft_script.h"
#include "engine/readers/fountain_script.h"
#include "engine/readers/pdf_reading.h"
#include "engine/script_format.h"
#include "engine/script_text.h"
#include "engine/unicode_text.h"
#include "engine/utf16_text.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxScriptBytes = std::size_t{2} << 30;
constexpr std::size_t kMaxGrowth = std::size_t{64} << 20;
constexpr std::size_t kReadBlock = std::size_t{1} << 16;

[[noreturn]] void throw_read_error(const fs::path& path, int error) {
  throw EngineError("Could not read " + quoted(path) + ": " + std::strerror(error));
}

[[noreturn]] void throw_too_large(const fs::path& path) {
  throw EngineError(quoted(path) + " is larger than 2 GiB, too large for a script");
}

// Only regular files are scripts: reading a FIFO may wait for a writer forever, and a device
// such as /dev/zero never ends. A folder keeps the system's own description.
void check_script_file(const fs::path& path, const struct stat& status) {
  if (S_ISDIR(status.st_mode)) {
    throw_read_error(path, EISDIR);
  }
  if (!S_ISREG(status.st_mode)) {
    throw EngineError(quoted(path) + " is not a regular file");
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
    throw EngineError(quoted(path) + " is larger than 100 MB");
  }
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
  std::string bytes(reported > 0 ? reported + 1 : kReadBlock, '\0');
  std::size_t size = 0;
  for (;;) {
    if (size == bytes.size()) {
      if (size > most) {
        if (most == kMaxScriptBytes) {
          throw_too_large(path);
        }
        throw EngineError(quoted(path) + " gives far more bytes than its size of " +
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

// Files of other programs that users take for scripts: a ZIP archive (a Word or Pages document)
// and a Word document of old.
bool is_other_program_file(std::string_view bytes) {
  return bytes.starts_with("PK\x03\x04") || bytes.starts_with("PK\x05\x06") ||
         bytes.starts_with("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
}

[[noreturn]] void throw_not_text(const fs::path& script, const std::string& what) {
  throw EngineError(quoted(script) + " " + what + "; save the script as UTF-8 text");
}

// Strict UTF-8, or UTF-16 with its byte-order mark, with LF line ends and no NUL.
std::string decoded_text(std::string bytes, const std::filesystem::path& script) {
  if (is_other_program_file(bytes)) {
    throw EngineError(quoted(script) +
                      " is not a script format Tavrin reads (PDF, Final Draft, Fountain or text)");
  }
  if (has_utf16_byte_order_mark(bytes)) {
    std::optional<std::string> text = utf16_to_utf8(bytes);
    if (!text) {
      throw_not_text(script, "is not valid UTF-16: an unpaired surrogate or an odd byte");
    }
    bytes = std::move(*text);
  }
  if (const auto offset = unicode::find_invalid_utf8(bytes)) {
    throw_not_text(script, "is not valid UTF-8: invalid byte at offset " + std::to_string(*offset));
  }
  if (const std::size_t nul = bytes.find('\0'); nul != std::string::npos) {
    throw_not_text(script, "is not a text: NUL byte at offset " + std::to_string(nul));
  }
  return with_lf_line_ends(std::move(bytes));
}

}  // namespace

std::string with_lf_line_ends(std::string bytes) {
  std::size_t read = bytes.find('\r');
  if (read == std::string::npos) {
    return bytes;
  }
  // Rewrite in place: the text only ever gets shorter.
  std::size_t write = read;
  for (; read < bytes.size(); ++read) {
    if (bytes[read] != '\r') {
      bytes[write++] = bytes[read];
      continue;
    }
    bytes[write++] = '\n';
    if (read + 1 < bytes.size() && bytes[read + 1] == '\n') {
      ++read;
    }
  }
  bytes.resize(write);
  return bytes;
}

namespace {

// The text of a script whose bytes have been read already.
ScriptText script_text_of(const std::filesystem::path& script, std::string bytes) {
  switch (script_format(script, bytes)) {
    case ScriptFormat::pdf:
      return read_pdf_script(bytes, script);
    case ScriptFormat::final_draft:
      return final_draft_script_text(bytes, script);
    case ScriptFormat::fountain:
      return fountain_script_text(decoded_text(std::move(bytes), script));
    case ScriptFormat::text:
      break;
  }
  return {decoded_text(std::move(bytes), script), {}, {}};
}

}  // namespace

ScriptText read_script(const std::filesystem::path& script) {
  return script_text_of(script, read_bytes(script));
}

PrintedScript read_printed_script(const std::filesystem::path& script) {
  std::string bytes = read_bytes(script);
  const ScriptFormat format = script_format(script, bytes);
  if (format != ScriptFormat::pdf) {
    return {script_text_of(script, std::move(bytes)), {}, format};
  }
  ScriptText text = script_text_of(script, bytes);
  return {std::move(text), std::move(bytes), format};
}

}  // namespace tavrin
