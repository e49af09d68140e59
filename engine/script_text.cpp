#include "engine/script_text.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "engine/analysis.h"
#include "engine/engine_error.h"
#include "engine/unicode_text.h"

namespace tavrin {
namespace {

std::string quoted(const std::filesystem::path& path) {
  return "\"" + path.string() + "\"";
}

[[noreturn]] void throw_read_error(const std::filesystem::path& path, int error) {
  throw EngineError("Could not read " + quoted(path) + ": " + std::strerror(error));
}

std::string read_bytes(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    throw_read_error(path, errno);
  }
  std::string bytes;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      bytes.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      const int error = errno;
      ::close(fd);
      throw_read_error(path, error);
    }
  }
  ::close(fd);
  return bytes;
}

std::string with_lf_line_ends(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\r') {
      text.push_back(bytes[i]);
      continue;
    }
    text.push_back('\n');
    if (i + 1 < bytes.size() && bytes[i + 1] == '\n') {
      ++i;
    }
  }
  return text;
}

}  // namespace

std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(start));
      return lines;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

std::string read_script(const std::filesystem::path& script) {
  const std::string bytes = read_bytes(script);
  if (const auto offset = unicode::find_invalid_utf8(bytes)) {
    throw EngineError(quoted(script) + " is not valid UTF-8: invalid byte at offset " +
                      std::to_string(*offset));
  }
  return with_lf_line_ends(bytes);
}

}  // namespace tavrin
