// Runs a fuzz target once on each input file named, or in a folder named or the folders in it,
// without libFuzzer: the suite's check that the seed inputs, among them the inputs of earlier
// findings and the slow ones that fuzzing leaves out, still pass. Arguments that begin with "-"
// are libFuzzer's options and are skipped.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/test_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> input_files(const std::vector<std::string_view>& arguments) {
  std::vector<fs::path> files;
  for (const std::string_view argument : arguments) {
    if (argument.starts_with("-")) {
      continue;
    }
    if (!fs::is_directory(argument)) {
      files.emplace_back(argument);
      continue;
    }
    for (const auto& entry : fs::recursive_directory_iterator(argument)) {
      if (!entry.is_directory()) {
        files.push_back(entry.path());
      }
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<fs::path> files = input_files({argv + 1, argv + argc});
  if (files.empty()) {
    std::fprintf(stderr, "No input files\n");
    return 1;
  }
  for (const fs::path& file : files) {
    const std::string bytes = tavrin::test::read_file(file);
    std::printf("Running %s (%zu bytes)\n", file.c_str(), bytes.size());
    std::fflush(stdout);
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  }
  std::printf("Ran %zu inputs\n", files.size());
  return 0;
}
