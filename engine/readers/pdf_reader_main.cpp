// tavrin-pdf-reader SECONDS MEMORY SCRIPT PARENT: reads a PDF script from standard input within
// SECONDS of processor time and MEMORY bytes of address space, and writes its text, or the failure
// to read it, to standard output (script_text_encoding.h). SCRIPT only names the file in failures.
// The reader ends when its parent, the process PARENT, does.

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
#include <new>
#include <string>
#include <string_view>

#include "engine/engine_error.h"
#include "engine/readers/pdf_script.h"
#include "engine/script_text_encoding.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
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

// No one waits for a reading whose parent has ended (killed, perhaps): it would only run on until
// its budget ends.
void end_with_parent(pid_t parent) {
#if defined(__linux__)
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != parent) {  // it ended before the signal was asked for
    ::_exit(1);
  }
#else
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
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    }
  }
}

std::string encoded_reading(const std::string& script, std::size_t memory) {
  try {
    return tavrin::encode_script_text(tavrin::pdf_script_text(standard_input(), script));
  } catch (const tavrin::EngineError& failure) {
    return tavrin::encode_failure(failure);
  } catch (const std::bad_alloc&) {
    return tavrin::encode_failure(
        tavrin::EngineError(script, "needs more than " + std::to_string(memory >> 20) +
                                        " MiB of memory to read; it may be damaged"));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: tavrin-pdf-reader SECONDS MEMORY SCRIPT PARENT < SCRIPT\n";
    return 2;
  }
  end_with_parent(static_cast<pid_t>(std::strtoll(argv[4], nullptr, 10)));
  const rlim_t seconds = std::strtoull(argv[1], nullptr, 10);
  const std::size_t memory = std::strtoull(argv[2], nullptr, 10);
  // SIGXCPU at the soft limit ends the process; the hard one, a second later, in any case.
  limit(RLIMIT_CPU, seconds, seconds + 1);
  // The sanitizers reserve terabytes of address space for their shadow memory.
  if (!kAddressSpaceIsShadowed) {
    limit(RLIMIT_AS, memory, memory);
  }
  write_out(encoded_reading(argv[3], memory));
  return 0;
}
