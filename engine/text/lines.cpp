#include "engine/text/lines.h"

namespace tavrin {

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

}  // namespace tavrin
