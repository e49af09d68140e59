// Peak memory of the analysis, of `tavrin-cli list` and `list --json`, of the export and of
// `tavrin-cli export`, each measured as the largest resident set of a fresh process that does
// nothing else, beside the size of the script and the goal of at most three times that size plus
// 64 MiB. The command line exports through a script session, which keeps the script's rows and
// headings beside what the export needs, as the window does.
//
//   tavrin_peak_memory [INPUT...]             measures the inputs (all by default), prints a table
//   tavrin_peak_memory write INPUT FILE       writes one input (run by the table's process)
//   tavrin_peak_memory analyze|export INPUT FILE
//                                             does one task on the file (likewise)
//
// The list and command-line export columns run the tavrin-cli of the same build, its output thrown
// away; each export writes into a new folder.
// Scripts and scene files go to the temporary folder (TMPDIR); each export of a million headings
// writes close to a million files.

#include <cstdio>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/process_run.h"
#include "bench/script_generator.h"
#include "tavrin/script_session.h"
#include "tests/support/screenplay.h"
#include "tests/support/test_files.h"

namespace tavrin::bench {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMiB = 1 << 20;

struct Input {
  const char* name;
  std::function<std::string()> text;
  const char* extension = ".txt";
};

// A Final Draft file just under the size that Tavrin reads.
std::string large_final_draft() {
  return samples::screenplay_as_final_draft(samples::sample_feature(58000));
}

const std::vector<Input>& inputs() {
  const auto long_line = [](std::size_t index) {
    return [index] { return adversarial_lines(50 * kMiB)[index].text; };
  };
  static const std::vector<Input> all = {
      {"feature", [] { return feature_script(150); }},
      {"stress", [] { return stress_script(20 * kMiB); }},
      {"shooting", [] { return shooting_script(20 * kMiB); }},
      {"million_headings_only", [] { return heading_list(1000000); }},
      {"million_headings_a_line_each", [] { return heading_list(1000000, true); }},
      {"million_headings_shooting", [] { return shooting_script(432 * kMiB); }},
      {"long_line_word_digit_runs", long_line(0)},
      {"long_line_numbered_blanks", long_line(1)},
      {"long_line_unnumbered_blanks", long_line(2)},
      {"long_line_first_token", long_line(3)},
      {"final_draft_100mb", large_final_draft, ".fdx"},
  };
  return all;
}

const Input& input_named(const std::string& name) {
  for (const Input& input : inputs()) {
    if (name == input.name) {
      return input;
    }
  }
  throw std::invalid_argument("no input named " + name);
}

bool is_task(const std::string& argument) {
  return argument == "write" || argument == "analyze" || argument == "export";
}

void run_task(const std::string& task, const Input& input, const fs::path& file) {
  if (task == "write") {
    test::write_file(file, input.text());
  } else if (task == "analyze") {
    ScriptSession{file};
  } else {
    ScriptSession(file).export_scenes({});
  }
}

// Runs the program with the arguments, its standard output thrown away, and gives the child's
// peak resident set in bytes. A command line that refuses a script ends with status 1: with
// `refusal_allowed`, that counts as a run.
std::size_t peak_of_child(const char* program, std::vector<std::string> arguments,
                          bool refusal_allowed = false) {
  std::vector<std::string> command = {program};
  command.insert(command.end(), arguments.begin(), arguments.end());
  const ProcessRun run = run_process(std::move(command));
  if (run.exit_status != 0 && !(refusal_allowed && run.exit_status == 1)) {
    throw std::runtime_error(std::string(program) + " " + arguments.front() + " " +
                             arguments.back() + " failed");
  }
  return run.peak_bytes;
}

double in_mib(std::size_t bytes) {
  return static_cast<double>(bytes) / kMiB;
}

// The peaks of one script: the engine's analysis, tavrin-cli's list as a table and as JSON, the
// engine's export and tavrin-cli's.
std::vector<std::size_t> peaks_of(const char* program, const Input& input,
                                  const std::string& file) {
  const std::string cli_output = (fs::path(file).parent_path() / "cli export").string();
  return {peak_of_child(program, {"analyze", input.name, file}),
          peak_of_child(TAVRIN_CLI_EXECUTABLE, {"list", file}),
          peak_of_child(TAVRIN_CLI_EXECUTABLE, {"list", "--json", file}),
          peak_of_child(program, {"export", input.name, file}),
          // A script without scenes is refused, once read and analysed.
          peak_of_child(TAVRIN_CLI_EXECUTABLE, {"export", "-o", cli_output, file}, true)};
}

// Prints a row per input, each peak in MiB and as a multiple of the script's size, and tells
// whether every peak kept to the goal.
bool measure(const char* program, const std::vector<const Input*>& chosen) {
  std::printf("%-28s %9s %15s %15s %15s %15s %15s %9s\n", "script", "size MiB", "analysis", "list",
              "list --json", "export", "cli export", "goal MiB");
  bool within_goal = true;
  for (const Input* input : chosen) {
    const test::TemporaryFolder folder("tavrin-peak");
    const std::string file =
        (folder.path() / (std::string(input->name) + input->extension)).string();
    peak_of_child(program, {"write", input->name, file});
    const std::size_t size = fs::file_size(file);
    const std::size_t goal = 3 * size + 64 * kMiB;
    std::printf("%-28s %9.1f", input->name, in_mib(size));
    bool within = true;
    for (const std::size_t peak : peaks_of(program, *input, file)) {
      std::printf(" %8.1f (%3.1fx)", in_mib(peak),
                  static_cast<double>(peak) / static_cast<double>(size));
      within = within && peak <= goal;
    }
    std::printf(" %9.1f%s\n", in_mib(goal), within ? "" : "  over");
    within_goal = within_goal && within;
    std::fflush(stdout);
  }
  return within_goal;
}

int run(const std::vector<std::string>& arguments, const char* program) {
  if (!arguments.empty() && is_task(arguments.front())) {
    if (arguments.size() != 3) {
      throw std::invalid_argument("usage: " + arguments.front() + " INPUT FILE");
    }
    run_task(arguments[0], input_named(arguments[1]), arguments[2]);
    return 0;
  }
  std::vector<const Input*> chosen;
  for (const std::string& name : arguments) {
    chosen.push_back(&input_named(name));
  }
  if (chosen.empty()) {
    for (const Input& input : inputs()) {
      chosen.push_back(&input);
    }
  }
  return measure(program, chosen) ? 0 : 1;
}

}  // namespace
}  // namespace tavrin::bench

int main(int argc, char** argv) {
  try {
    return tavrin::bench::run({argv + 1, argv + argc}, argv[0]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 2;
  }
}
