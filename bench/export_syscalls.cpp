// Exports a generated shooting script twice, into a new output folder (cold) and over its own
// files (warm), and marks each export in a trace of system calls with a write of its name to no
// file. bench/export_syscalls.sh counts the calls between the marks.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string_view>
#include <tuple>

#include "bench/script_generator.h"
#include "tavrin/script_session.h"
#include "tests/support/test_files.h"

namespace {

void mark(std::string_view name) {
  std::ignore = ::write(-1, name.data(), name.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: tavrin_export_syscalls FOLDER SCRIPT_BYTES\n";
    return 2;
  }
  const std::filesystem::path script = std::filesystem::path(argv[1]) / "Pilot.txt";
  tavrin::test::write_file(script,
                           tavrin::bench::shooting_script(std::strtoul(argv[2], nullptr, 10)));
  std::size_t files = 0;
  for (const char* run : {"cold", "warm"}) {
    mark(run);
    files = tavrin::ScriptSession(script).export_scenes({}).created_files.size();
  }
  mark("end");
  std::cout << files << "\n";
}
