/*
 * Runs a program as the bounded end of a pair of processes: it ties its life to the parent's,
 * limits its own processor time and memory, reads all of standard input, and passes it to the
 * caller's work function. That order matters, since reading may block and the work may run long,
 * so both must already be covered by the parent watch and the limits.
 */
#include "engine/process/bounded_child.h"

#include <sys/resource.h>
#include <unistd.h>
#if defined(__linux__)
#include <signal.h>
#include <sys/prctl.h>
#else
#include <chrono>
#include <thread>
#endif

#include <cerrno>
#include <cstdlib>
#include <iostream>

namespace tavrin {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSpaceIsShadowed = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Nested rather than joined with &&, because a compiler that lacks __has_feature could not parse
// the call even behind a defined() test.
constexpr bool kAddressSpaceIsShadowed = true;
#else
constexpr bool kAddressSpaceIsShadowed = false;
#endif
#else
constexpr bool kAddressSpaceIsShadowed = false;
#endif

// No one waits for the work of a program whose parent has ended (killed, perhaps): it would only
// run on until its budget ends.
void end_with_parent(pid_t parent) {
#if defined(__linux__)
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != parent) {  // it ended before the signal was asked for
    ::_exit(1);
  }
#else
  // Without a death signal to ask for, a detached thread compares the parent's id every 100 ms, as
  // an orphan is given another parent.
  std::thread([parent] {
    while (::getppid() == parent) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ::_exit(1);
  }).detach();
#endif
}

void limit(int resource, rlim_t soft, rlim_t hard) {
  const rlimit bounds{soft, hard};
  ::setrlimit(resource, &bounds);
}

void take_budget(const ChildBudget& budget) {
  limit(RLIMIT_CPU, budget.seconds, budget.seconds + 1);
  if (!kAddressSpaceIsShadowed) {
    limit(RLIMIT_AS, budget.memory, budget.memory);
  }
}

std::string standard_input() {
  std::string bytes;
  char buffer[65536];
  for (;;) {
    // A read may return less than the buffer holds, so only 0 marks the end; one interrupted by a
    // signal is tried again.
    const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (got > 0) {
      bytes.append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      return bytes;
    }
  }
}

// A write to a pipe may take only part of the bytes, so the rest is offered again until none is
// left.
void write_out(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (written < 0 && errno != EINTR) {
      return;
    }
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    }
  }
}

}  // namespace

int run_bounded_child(int argc, char** argv, const char* name, const ChildWork& work) {
  if (argc != 5) {
    std::cerr << "usage: " << name << " SECONDS MEMORY SCRIPT PARENT < INPUT\n";
    return 2;
  }
  end_with_parent(static_cast<pid_t>(std::strtoll(argv[4], nullptr, 10)));
  const ChildBudget budget{std::strtoull(argv[1], nullptr, 10),
                           static_cast<std::size_t>(std::strtoull(argv[2], nullptr, 10))};
  take_budget(budget);
  work(standard_input(), budget, argv[3], write_out);
  return 0;
}

}  // namespace tavrin
