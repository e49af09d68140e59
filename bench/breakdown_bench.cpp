// The breakdown of a 120-page PDF script beside tavrin-cli list of it, as whole processes, and
// list against another build of tavrin-cli run by turns with it, so that both meet the same load:
//
//   tavrin_breakdown_bench [--baseline=PATH/TO/tavrin-cli] [--benchmark_repetitions=N]
//
// Each time is the process's own processor time, user and system, the PDF reader that it starts
// included; the counter wall_ms gives wall-clock time. With --baseline, list_against_baseline
// gives the medians of both and their ratio, from runs that take turns.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/by_turns.h"
#include "bench/process_run.h"
#include "tests/support/screenplay.h"
#include "tests/support/test_files.h"

namespace tavrin::bench {
namespace {

namespace fs = std::filesystem;

// Headings of the generated screenplay: its PDF runs to 120 pages.
constexpr std::size_t kFeatureScenes = 215;

struct Command {
  const char* name;
  std::vector<std::string> words;  // after the program; the script's path follows
};

const std::vector<Command> kCommands = {
    {"list", {"list"}},
    {"list_json", {"list", "--json"}},
    {"breakdown", {"breakdown"}},
    {"breakdown_csv", {"breakdown", "--csv"}},
    {"breakdown_json", {"breakdown", "--json"}},
    {"breakdown_cast", {"breakdown", "--cast"}},
};

std::vector<std::string> command_line(const std::string& program, const Command& command,
                                      const fs::path& script) {
  std::vector<std::string> words{program};
  words.insert(words.end(), command.words.begin(), command.words.end());
  words.push_back(script.string());
  return words;
}

bool run_into(const std::vector<std::string>& command, double& cpu, double& wall) {
  const ProcessRun run = run_process(command);
  cpu = run.cpu_seconds;
  wall += run.wall_seconds;
  return run.exit_status == 0;
}

void bm_process(benchmark::State& state, std::vector<std::string> command) {
  double wall = 0;
  for (auto _ : state) {
    double cpu = 0;
    if (!run_into(command, cpu, wall)) {
      state.SkipWithError("the process failed");
      break;
    }
    state.SetIterationTime(cpu);
  }
  state.counters["wall_ms"] = benchmark::Counter(wall * 1e3, benchmark::Counter::kAvgIterations);
}

// This build's list and the baseline's by turns (run_by_turns).
void bm_against_baseline(benchmark::State& state, std::vector<std::string> list,
                         std::vector<std::string> baseline) {
  double wall = 0;
  run_by_turns(
      state, [&](double& cpu) { return run_into(list, cpu, wall); },
      [&](double& cpu) { return run_into(baseline, cpu, wall); }, "list_ms", "baseline_ms");
}

}  // namespace
}  // namespace tavrin::bench

int main(int argc, char** argv) {
  std::string baseline;
  std::vector<char*> arguments;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--baseline=", 11) == 0) {
      baseline = argv[i] + 11;
    } else {
      arguments.push_back(argv[i]);
    }
  }
  int count = static_cast<int>(arguments.size());
  benchmark::Initialize(&count, arguments.data());
  if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) {
    return 1;
  }
  namespace bench = tavrin::bench;
  const tavrin::test::TemporaryFolder scratch("tavrin-breakdown-bench");
  const std::filesystem::path pdf = scratch.path() / "Feature.pdf";
  tavrin::test::write_file(pdf, tavrin::samples::screenplay_as_pdf(
                                    tavrin::samples::sample_feature(bench::kFeatureScenes)));
  for (const bench::Command& command : bench::kCommands) {
    benchmark::RegisterBenchmark(("pdf_120_pages/" + std::string(command.name)).c_str(),
                                 bench::bm_process,
                                 bench::command_line(TAVRIN_CLI_EXECUTABLE, command, pdf))
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  }
  if (!baseline.empty()) {
    benchmark::RegisterBenchmark(
        "pdf_120_pages/list_against_baseline", bench::bm_against_baseline,
        bench::command_line(TAVRIN_CLI_EXECUTABLE, bench::kCommands[0], pdf),
        bench::command_line(baseline, bench::kCommands[0], pdf))
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(40);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
