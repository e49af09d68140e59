#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace tavrin {

// The side of a program that run_bounded starts (bounded_process.h) to do work that cannot be
// stopped from outside within a budget: tavrin-pdf-reader and tavrin-pdf-copier.

// What the program may take, as its parent gives it.
struct ChildBudget {
  unsigned long long seconds = 0;  // of processor time
  std::size_t memory = 0;          // bytes of address space
};

// The work: what stands on standard input, the budget and the script that failures name; it
// writes its result with `write`, in one piece or several.
using ChildWork = std::function<void(std::string input, const ChildBudget& budget,
                                     const std::filesystem::path& script,
                                     const std::function<void(std::string_view)>& write)>;

// The main function of such a program, run as `NAME SECONDS MEMORY SCRIPT PARENT < INPUT`: ends
// when the process PARENT does (or at once when it has ended already, with status 1), takes the
// budget (SIGXCPU at the limit of processor time, a kill a second later; the address space
// limited, but under a sanitizer, which reserves terabytes of it for its shadow memory), reads
// standard input whole, does the work and writes its result to standard output. Returns the
// exit status: 0, or 2 for a usage error.
int run_bounded_child(int argc, char** argv, const char* name, const ChildWork& work);

}  // namespace tavrin
