#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tavrin/stop_request.h"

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

// What a program of Tavrin's own that works on a PDF (tavrin-pdf-reader, tavrin-pdf-copier) may
// take. Poppler and qpdf cannot be stopped from outside while they work, and some small files make
// them work for minutes or take gigabytes, so each runs in a process of its own, killed when it
// runs out of time, and which cannot take more memory than its share.
struct PdfBudget {
  std::chrono::seconds time{20};              // of processor and of wall-clock time each
  std::size_t memory = std::size_t{1} << 30;  // of address space, and of output
};

// How a helper program ended: done (exit status 0), out of time (its wall-clock or processor
// time), with more output than its budget, stopped at its caller's request, or otherwise failed.
struct HelperOutcome {
  enum class End { done, out_of_time, too_much_output, stopped, failed };
  End end = End::done;
  std::string output;
};

// Runs a helper program (bounded_child.h) on the input within the budget, with the arguments
// SECONDS MEMORY SCRIPT PARENT, PARENT being this process, with whose end the helper ends. It is
// killed as soon as `stop` asks. Throws EngineError when it cannot be started.
HelperOutcome run_helper(const std::filesystem::path& program, std::string_view input,
                         const std::filesystem::path& script, const PdfBudget& budget,
                         const StopRequest& stop = {});

// A program installed beside the programs that start it: the one of that name beside the running
// executable, as the installation places it, and otherwise `in_build`, where the build that made
// this program made it, for runs from the build folder.
std::filesystem::path helper_program(std::string_view name, const std::filesystem::path& in_build);

}  // namespace tavrin
