// The anchor of `tavrin-cli list` as a whole process: read a script file whole and search it for
// the numbered heading pattern in one multiline pass through PCRE2's JIT, then print the number
// of matching lines. No validation, no rows, no table: the least a heading scan can do.
//
//   tavrin_pcre2_scan FILE

#include <sys/stat.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "bench/pcre2_scan.h"
#include "engine/analysis/heading_patterns.h"

namespace {

// One read of the file's reported size, as fast as the C library reads.
std::string read_whole(const char* path) {
  struct stat status {};
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr || ::fstat(::fileno(file), &status) != 0) {
    throw std::runtime_error(std::string("cannot open ") + path);
  }
  std::string text(static_cast<std::size_t>(status.st_size), '\0');
  text.resize(std::fread(text.data(), 1, text.size(), file));
  std::fclose(file);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
    return 2;
  }
  try {
    const std::string text = read_whole(argv[1]);
    const tavrin::bench::Pcre2LineScanner scanner(tavrin::patterns::numbered_heading().c_str(),
                                                  tavrin::bench::Pcre2LineScanner::Mode::one_pass);
    std::printf("%zu\n", scanner.count_matching_lines(text));
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
}
