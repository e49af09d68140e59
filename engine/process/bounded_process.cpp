#include "engine/process/bounded_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#if defined(__APPLE__)
#include <mach-o/dyld.h>
#endif

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <thread>
#include <utility>

#include "tavrin/engine_error.h"

extern char** environ;

namespace tavrin {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr auto kLongestPause = std::chrono::microseconds(10000);
// How often a caller that may ask the process to stop is asked while the process runs.
constexpr auto kStopPollInterval = std::chrono::milliseconds(20);

class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() { reset(); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int get() const { return fd_; }
  void reset(int fd = -1) {
    if (fd_ >= 0) {
      ::close(fd_);
    }
    fd_ = fd;
  }

 private:
  int fd_;
};

[[noreturn]] void fail_to_start(const fs::path& program, int error) {
  throw EngineError(program, std::string("could not be started: ") + std::strerror(error));
}

#if defined(__linux__)
constexpr int kSendFlags = MSG_NOSIGNAL;

int open_socket_pair(int ends[2]) {
  return ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends);
}

int open_pipe(int ends[2]) {
  return ::pipe2(ends, O_CLOEXEC);
}
#else
constexpr int kSendFlags = 0;

// Elsewhere the descriptors are marked afterwards; the program's other threads start no processes
// of their own meanwhile.
int close_on_exec(int result, const int ends[2]) {
  if (result == 0) {
    ::fcntl(ends[0], F_SETFD, FD_CLOEXEC);
    ::fcntl(ends[1], F_SETFD, FD_CLOEXEC);
  }
  return result;
}

int open_socket_pair(int ends[2]) {
  const int result = close_on_exec(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends), ends);
  if (result == 0) {
    const int on = 1;
    ::setsockopt(ends[0], SOL_SOCKET, SO_NOSIGPIPE, &on, sizeof on);
  }
  return result;
}

int open_pipe(int ends[2]) {
  return close_on_exec(::pipe(ends), ends);
}
#endif

// The standard input is one end of a socket pair rather than a pipe: writing to a socket can be
// told not to raise SIGPIPE when the process has stopped reading, whereas a pipe needs the signal
// ignored process-wide.
struct Channels {
  explicit Channels(const fs::path& program) {
    int input[2], output[2];
    if (open_socket_pair(input) != 0) {
      fail_to_start(program, errno);
    }
    input_parent.reset(input[0]);
    input_child.reset(input[1]);
    if (open_pipe(output) != 0) {
      fail_to_start(program, errno);
    }
    output_parent.reset(output[0]);
    output_child.reset(output[1]);
    ::fcntl(input_parent.get(), F_SETFL, O_NONBLOCK);
    ::fcntl(output_parent.get(), F_SETFL, O_NONBLOCK);
  }

  Descriptor input_parent, input_child, output_parent, output_child;
};

pid_t spawn(const fs::path& program, const std::vector<std::string>& arguments,
            const Channels& channels) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, channels.input_child.get(), STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, channels.output_child.get(), STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  std::string name = program.string();
  argv.push_back(name.data());
  std::vector<std::string> copies = arguments;
  for (std::string& argument : copies) {
    argv.push_back(argument.data());
  }
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int error = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    fail_to_start(program, error);
  }
  return pid;
}

// How long to wait for the process at most before the deadline or the caller is looked at again;
// nothing when the deadline has passed.
std::optional<int> wait_slice(Clock::time_point deadline, const StopRequest& stop) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  if (left.count() <= 0) {
    return std::nullopt;
  }
  if (stop) {
    left = std::min(left, kStopPollInterval);
  }
  return static_cast<int>(left.count());
}

// Hands the input over and gathers the output until the process closes its output, its time runs
// out, its output passes the bound or the caller asks it to stop. Returns how that ended.
ProcessOutcome::End exchange(Channels& channels, std::string_view input, std::string& output,
                             const ProcessBounds& bounds, Clock::time_point deadline,
                             const StopRequest& stop) {
  std::array<char, 65536> buffer;
  for (;;) {
    if (stop_requested(stop)) {
      return ProcessOutcome::End::stopped;
    }
    const std::optional<int> slice = wait_slice(deadline, stop);
    if (!slice) {
      return ProcessOutcome::End::out_of_time;
    }
    std::array<pollfd, 2> watched = {
        {{channels.output_parent.get(), POLLIN, 0}, {channels.input_parent.get(), POLLOUT, 0}}};
    const nfds_t count = channels.input_parent.get() >= 0 ? 2 : 1;
    if (::poll(watched.data(), count, *slice) < 0) {
      continue;  // EINTR
    }
    if (count == 2 && watched[1].revents != 0) {
      const ssize_t sent =
          ::send(channels.input_parent.get(), input.data(), input.size(), kSendFlags);
      if (sent > 0) {
        input.remove_prefix(static_cast<std::size_t>(sent));
      }
      if (input.empty() || (sent < 0 && errno != EAGAIN && errno != EINTR)) {
        channels.input_parent.reset();  // the end of the input, or a process that reads no more
      }
    }
    if (watched[0].revents != 0) {
      const ssize_t got = ::read(channels.output_parent.get(), buffer.data(), buffer.size());
      if (got == 0) {
        return ProcessOutcome::End::exited;
      }
      if (got > 0) {
        output.append(buffer.data(), static_cast<std::size_t>(got));
        if (output.size() > bounds.max_output) {
          return ProcessOutcome::End::too_much_output;
        }
      } else if (errno != EAGAIN && errno != EINTR) {
        return ProcessOutcome::End::exited;
      }
    }
  }
}

// The process's wait status once it has ended, or nothing when it is still running at the
// deadline or the caller asks it to stop.
std::optional<int> wait_until(pid_t pid, Clock::time_point deadline, const StopRequest& stop) {
  for (auto pause = std::chrono::microseconds(100);; pause = std::min(pause * 2, kLongestPause)) {
    int status = 0;
    const pid_t ended = ::waitpid(pid, &status, WNOHANG);
    if (ended == pid) {
      return status;
    }
    if (ended < 0 && errno != EINTR) {
      return 0;
    }
    if (Clock::now() >= deadline || stop_requested(stop)) {
      return std::nullopt;
    }
    std::this_thread::sleep_for(pause);
  }
}

fs::path running_executable() {
#if defined(__APPLE__)
  std::uint32_t size = 0;
  _NSGetExecutablePath(nullptr, &size);
  std::string path(size, '\0');
  if (_NSGetExecutablePath(path.data(), &size) != 0) {
    return {};
  }
  path.resize(path.find('\0'));
  return path;
#else
  std::error_code error;
  return fs::read_symlink("/proc/self/exe", error);
#endif
}

int wait_for(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

}  // namespace

ProcessOutcome run_bounded(const fs::path& program, const std::vector<std::string>& arguments,
                           std::string_view input, const ProcessBounds& bounds,
                           const StopRequest& stop) {
  Channels channels(program);
  const pid_t pid = spawn(program, arguments, channels);
  channels.input_child.reset();
  channels.output_child.reset();
  if (input.empty()) {
    channels.input_parent.reset();
  }
  const Clock::time_point deadline = Clock::now() + bounds.wall_time;
  ProcessOutcome outcome;
  outcome.end = exchange(channels, input, outcome.output, bounds, deadline, stop);
  // A process may close its output and still run on.
  std::optional<int> ended;
  if (outcome.end == ProcessOutcome::End::exited) {
    ended = wait_until(pid, deadline, stop);
    if (!ended) {
      outcome.end =
          stop_requested(stop) ? ProcessOutcome::End::stopped : ProcessOutcome::End::out_of_time;
    }
  }
  if (!ended) {
    ::kill(pid, SIGKILL);
    ended = wait_for(pid);
  }
  const int status = *ended;
  if (outcome.end == ProcessOutcome::End::exited) {
    if (WIFSIGNALED(status)) {
      outcome.end = ProcessOutcome::End::signalled;
      outcome.status = WTERMSIG(status);
    } else {
      outcome.status = WEXITSTATUS(status);
    }
  }
  return outcome;
}

fs::path helper_program(std::string_view name, const fs::path& in_build) {
  const fs::path executable = running_executable();
  if (!executable.empty()) {
    fs::path beside = executable.parent_path() / name;
    std::error_code error;
    if (fs::is_regular_file(beside, error)) {
      return beside;
    }
  }
  return in_build;
}

HelperOutcome run_helper(const fs::path& program, std::string_view input, const fs::path& script,
                         const PdfBudget& budget, const StopRequest& stop) {
  ProcessOutcome outcome =
      run_bounded(program,
                  {std::to_string(budget.time.count()), std::to_string(budget.memory),
                   script.string(), std::to_string(::getpid())},
                  input, {budget.time, budget.memory}, stop);
  using End = ProcessOutcome::End;
  if (outcome.end == End::stopped) {
    return {HelperOutcome::End::stopped, {}};
  }
  if (outcome.end == End::out_of_time ||
      (outcome.end == End::signalled && outcome.status == SIGXCPU)) {
    return {HelperOutcome::End::out_of_time, {}};
  }
  if (outcome.end == End::too_much_output) {
    return {HelperOutcome::End::too_much_output, {}};
  }
  if (outcome.end != End::exited || outcome.status != 0) {
    return {HelperOutcome::End::failed, {}};
  }
  return {HelperOutcome::End::done, std::move(outcome.output)};
}

}  // namespace tavrin
