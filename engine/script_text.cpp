#include "engine/analysis.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "engine/engine_error.h"
#include "engine/final_draft_script.h"
#include "engine/fountain_script.h"
#include "engine/pdf_script.h"
#include "engine/script_format.h"
#include "engine/script_text.h"
#include "engine/unicode_text.h"

namespace tavrin {
namespace {

[[noreturn]] void throw_read_error(const std::filesystem::path& path, int error) {
  throw EngineError("Could not read " + quoted(path) + ": " + std::strerror(error));
}

// Reads the whole file; the size it has when opened only sets the first capacity, so a file
// that grows or shrinks meanwhile is still read to its end.
std::string read_bytes(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    throw_read_error(path, errno);
  }
  struct stat status {};
  std::string bytes;
  bytes.resize(::fstat(fd, &status) == 0 && status.st_size > 0
                   ? static_cast<std::size_t>(status.st_size) + 1
                   : std::size_t{1} << 16);
  std::size_t size = 0;
  for (;;) {
    if (size == bytes.size()) {
      bytes.resize(bytes.size() * 2);
    }
    const ssize_t n = ::read(fd, bytes.data() + size, bytes.size() - size);
    if (n > 0) {
      size += static_cast<std::size_t>(n);
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      const int error = errno;
      ::close(fd);
      throw_read_error(path, error);
    }
  }
  ::close(fd);
  bytes.resize(size);
  return bytes;
}

// Strict UTF-8 with LF line ends.
std::string decoded_text(std::string bytes, const std::filesystem::path& script) {
  if (const auto offset = unicode::find_invalid_utf8(bytes)) {
    throw EngineError(quoted(script) + " is not valid UTF-8: invalid byte at offset " +
                      std::to_string(*offset));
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

std::string read_script(const std::filesystem::path& script) {
  std::string bytes = read_bytes(script);
  switch (script_format(script, bytes)) {
    case ScriptFormat::pdf:
      return pdf_script_text(bytes, script);
    case ScriptFormat::final_draft:
      return final_draft_script_text(bytes, script);
    case ScriptFormat::fountain:
      return fountain_script_text(decoded_text(std::move(bytes), script));
    case ScriptFormat::text:
      break;
  }
  return decoded_text(std::move(bytes), script);
}

}  // namespace tavrin
