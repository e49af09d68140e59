/*
 * Limits its own process's CPU time and address space from the command line, then reads standard
 * input to the end and hands it to the caller's work, with write_out as the way to give output.
 * The limits are set first, so reading the input already counts against them.
 */
#include "engine/bounded_child.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <iostream>

namespace tavrin {
namespace {

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer reserves a huge range of addresses for its shadow memory, which a limit on
// address space would refuse.
constexpr bool kAddressSpaceIsShadowed = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSpaceIsShadowed = true;
#else
constexpr bool kAddressSpaceIsShadowed = false;
#endif
#else
constexpr bool kAddressSpaceIsShadowed = false;
#endif

void limit(int resource, rlim_t soft, rlim_t hard) {
  const rlimit bounds{soft, hard};
  ::setrlimit(resource, &bounds);
}

void take_budget(const ChildBudget& budget) {
  // With 5 seconds, SIGXCPU comes at 5 and, on Linux, SIGKILL at 6 if the process still runs.
  limit(RLIMIT_CPU, budget.seconds, budget.seconds + 1);
  if (!kAddressSpaceIsShadowed) {
    limit(RLIMIT_AS, budget.memory, budget.memory);
  }
}

std::string standard_input() {
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (got > 0) {
      bytes.append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      return bytes;
    }
  }
}

void write_out(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (written < 0 && errno != EINTR) {
      return;
    }
    // A write may take only part of the bytes; the rest goes round again.
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    }
  }
}

}  // namespace

int run_bounded_child(int argc, char** argv, const char* name, const ChildWork& work) {
  if (argc != 4) {
    std::cerr << "usage: " << name << " SECONDS MEMORY SCRIPT < INPUT\n";
    return 2;
  }
  const ChildBudget budget{std::strtoull(argv[1], nullptr, 10),
                           static_cast<std::size_t>(std::strtoull(argv[2], nullptr, 10))};
  take_budget(budget);
  work(standard_input(), budget, argv[3], write_out);
  return 0;
}

}  // namespace tavrin
