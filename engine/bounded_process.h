#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/stop_request.h"

namespace tavrin {

struct ProcessBounds {
  std::chrono::milliseconds wall_time{20000};
  std::size_t max_output = std::size_t{1} << 30;
};

struct ProcessOutcome {
  // How the process ended: on its own with an exit status, by a signal, or killed by the caller
  // because it ran past its time, wrote more than its bound or was asked to stop.
  enum class End { exited, signalled, out_of_time, too_much_output, stopped };
  End end = End::exited;
  int status = 0;  // the exit status, or the number of the signal
  std::string output;
};

// Runs the program with the arguments, its standard input the given bytes, its standard output
// collected and its standard error discarded, and waits for it to end, but no longer than the
// wall time: a process that runs longer, or writes more than the bound, is killed, and so is one
// whose caller asks it to stop (asked every few milliseconds while it runs). The program is
// started without a shell and without the calling process's other threads (posix_spawn), so it
// may be called from a program that runs several. Throws EngineError when the program cannot be
// started.
ProcessOutcome run_bounded(const std::filesystem::path& program,
                           const std::vector<std::string>& arguments, std::string_view input,
                           const ProcessBounds& bounds, const StopRequest& stop = {});

}  // namespace tavrin
