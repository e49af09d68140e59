#pragma once

// Whole processes run to their end, for benchmarks that time programs as users run them.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

extern char** environ;

namespace tavrin::bench {

struct ProcessRun {
  int exit_status = -1;
  double cpu_seconds = 0;      // user and system time of the process
  double wall_seconds = 0;     // from its start to its end
  std::size_t peak_bytes = 0;  // its largest resident set
};

inline double seconds_of(const timeval& time) {
  return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

// Runs a command, its program found on the PATH, to its end with its standard output discarded.
inline ProcessRun run_process(std::vector<std::string> command) {
  std::vector<char*> argv;
  for (std::string& word : command) {
    argv.push_back(word.data());
  }
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  ProcessRun run;
  int status = -1;
  rusage usage{};
  const auto start = std::chrono::steady_clock::now();
  if (posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0 &&
      wait4(child, &status, 0, &usage) == child) {
    run.wall_seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.cpu_seconds = seconds_of(usage.ru_utime) + seconds_of(usage.ru_stime);
#ifdef __APPLE__
    run.peak_bytes = static_cast<std::size_t>(usage.ru_maxrss);  // bytes
#else
    run.peak_bytes = static_cast<std::size_t>(usage.ru_maxrss) * 1024;  // KiB
#endif
  }
  posix_spawn_file_actions_destroy(&actions);
  return run;
}

}  // namespace tavrin::bench
