// `tavrin-cli list` and `list --json` as whole processes on dense shooting scripts (a heading per
// 450 bytes) of 2, 20 and 200 MB, beside their anchor: a process that reads the same file and
// searches it once for the numbered heading pattern through PCRE2's JIT (tavrin_pcre2_scan). Each
// benchmark's time is the processes' own processor time (user and system), which the load of a
// shared machine moves less than wall-clock time; the counter wall_ms gives the latter.
//
// The cold runs come first, one process each on a newly written file: the file is in the page
// cache (nothing is dropped) but no program has read it yet. The warm runs follow, as many as
// Google Benchmark chooses, or --benchmark_repetitions=N of them. At the end a table gives each
// goal as a ratio beside its anchor: list against the PCRE2 scan (at most 2), list --json against
// list (at most 1.2), and the list's time per MB at 2 and 200 MB against 20 MB (linear: near 1).
//
//   tavrin_list_bench [--benchmark_repetitions=5] [--benchmark_filter=...]

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "bench/process_run.h"
#include "bench/script_generator.h"
#include "tests/support/test_files.h"

namespace tavrin::bench {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMB = 1000 * 1000;
constexpr std::size_t kSizesMB[] = {2, 20, 200};

struct Command {
  const char* name;
  std::vector<std::string> words;  // the script's path follows
};

const std::vector<Command>& commands() {
  static const std::vector<Command> all = {
      {"pcre2_scan", {TAVRIN_PCRE2_SCAN_EXECUTABLE}},
      {"list", {TAVRIN_CLI_EXECUTABLE, "list"}},
      {"list_json", {TAVRIN_CLI_EXECUTABLE, "list", "--json"}},
  };
  return all;
}

void bm_process(benchmark::State& state, std::vector<std::string> command) {
  double wall_seconds = 0;
  for (auto _ : state) {
    const ProcessRun run = run_process(command);
    if (run.exit_status != 0) {
      state.SkipWithError("the process failed");
      break;
    }
    state.SetIterationTime(run.cpu_seconds);
    wall_seconds += run.wall_seconds;
  }
  state.counters["wall_ms"] =
      benchmark::Counter(wall_seconds * 1e3, benchmark::Counter::kAvgIterations);
}

std::string benchmark_name(const char* phase, const Command& command, std::size_t mb) {
  return std::string(phase) + "/" + command.name + "/" + std::to_string(mb) + "MB";
}

void register_benchmarks(const std::map<std::size_t, fs::path>& cold,
                         const std::map<std::size_t, fs::path>& warm) {
  for (const auto* files : {&cold, &warm}) {
    const bool is_cold = files == &cold;
    for (const auto& [mb, script] : *files) {
      for (const Command& command : commands()) {
        std::vector<std::string> words = command.words;
        words.push_back(script.string());
        auto* registered = benchmark::RegisterBenchmark(
            benchmark_name(is_cold ? "cold" : "warm", command, mb).c_str(), bm_process, words);
        registered->UseManualTime()->Unit(benchmark::kMillisecond);
        if (is_cold) {
          registered->Iterations(1)->Repetitions(1);
        }
      }
    }
  }
}

// Keeps the time of each benchmark (the median when repeated) for the table of ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const std::string name = run.run_name.str();
      const std::string key = name.substr(0, name.find("MB") + 2);  // phase/command/sizeMB
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (median || (run.run_type != Run::RT_Aggregate && !medians_.contains(key))) {
        times_[key] = run.GetAdjustedRealTime();
      }
      if (median) {
        medians_.insert(key);
      }
    }
  }

  void print_ratios() const {
    std::printf("\n%-6s %6s %13s %13s %7s %13s %7s %9s\n", "phase", "MB", "pcre2 ms", "list ms",
                "ratio", "json ms", "ratio", "per MB");
    for (const char* phase : {"cold", "warm"}) {
      const double list_20 = time_of(phase, "list", 20) / 20;
      for (const std::size_t mb : kSizesMB) {
        const double scan = time_of(phase, "pcre2_scan", mb), list = time_of(phase, "list", mb),
                     json = time_of(phase, "list_json", mb);
        std::printf("%-6s %6zu %13.1f %13.1f %7.2f %13.1f %7.2f %9.2f\n", phase, mb, scan, list,
                    list / scan, json, json / list, list / static_cast<double>(mb) / list_20);
      }
    }
    std::printf(
        "goals: list/pcre2 <= 2 at 20 MB; json/list <= 1.2; per MB (against 20 MB) near 1\n");
  }

 private:
  double time_of(const char* phase, const char* command, std::size_t mb) const {
    const auto found =
        times_.find(std::string(phase) + "/" + command + "/" + std::to_string(mb) + "MB");
    return found == times_.end() ? 0 : found->second;
  }

  std::map<std::string, double> times_;
  std::set<std::string> medians_;
};

}  // namespace
}  // namespace tavrin::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  namespace bench = tavrin::bench;
  const tavrin::test::TemporaryFolder scratch("tavrin-list-bench");
  std::map<std::size_t, std::filesystem::path> cold, warm;
  for (const std::size_t mb : bench::kSizesMB) {
    const std::string text = bench::shooting_script(mb * bench::kMB);
    warm[mb] = scratch.path() / ("warm-" + std::to_string(mb) + ".txt");
    cold[mb] = scratch.path() / ("cold-" + std::to_string(mb) + ".txt");
    tavrin::test::write_file(warm[mb], text);
    tavrin::test::write_file(cold[mb], text);
  }
  bench::register_benchmarks(cold, warm);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.print_ratios();
  benchmark::Shutdown();
}
