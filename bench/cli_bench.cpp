// Whole-process time of tavrin-cli on the feature-length script, beside the same work done in
// this process: by the engine's own calls, and by the command line's code. The difference
// between a process and the command line in process is what starting the program costs; an
// empty process (`true`) shows how much of that any program pays on the machine.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "bench/process_run.h"
#include "bench/script_generator.h"
#include "cli/command_line.h"
#include "tavrin/script_session.h"
#include "tests/support/test_files.h"

namespace tavrin::bench {
namespace {

constexpr std::size_t kFeatureScenes = 150;

// The command that runs tavrin-cli with these arguments.
std::vector<std::string> cli_command(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), TAVRIN_CLI_EXECUTABLE);
  return arguments;
}

// Wall-clock time of whole processes; their own processor time, which the load of a shared
// machine moves less, as the counter child_cpu_ms.
void bm_process(benchmark::State& state, const std::vector<std::string>& command) {
  double cpu_seconds = 0;
  for (auto _ : state) {
    const ProcessRun run = run_process(command);
    if (run.exit_status != 0) {
      state.SkipWithError("the process failed");
      break;
    }
    cpu_seconds += run.cpu_seconds;
  }
  state.counters["child_cpu_ms"] =
      benchmark::Counter(cpu_seconds * 1e3, benchmark::Counter::kAvgIterations);
}

void bm_command_line_in_process(benchmark::State& state,
                                const std::vector<std::string>& arguments) {
  for (auto _ : state) {
    std::ostringstream out, err;
    if (cli::run_command_line(arguments, {out, err}) != 0) {
      state.SkipWithError("the command line failed");
      break;
    }
    benchmark::DoNotOptimize(out.str());
  }
}

void bm_engine_list(benchmark::State& state, const std::filesystem::path& script) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(ScriptSession(script));
  }
}

void bm_engine_export(benchmark::State& state, const std::filesystem::path& script) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(ScriptSession(script).export_scenes({}));
  }
}

void register_benchmarks(const std::filesystem::path& script) {
  const auto add = [](const std::string& name, auto function, auto argument) {
    benchmark::RegisterBenchmark(name.c_str(), function, argument)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  };
  const std::vector<std::string> list = {"list", "--json", script.string()};
  const std::vector<std::string> exported = {"export", "--json", script.string()};
  // An empty process: what starting any program costs on this machine.
  add("process/true", bm_process, std::vector<std::string>{"true"});
  add("process/version", bm_process, cli_command({"--version"}));
  add("process/list", bm_process, cli_command(list));
  add("command_line_in_process/list", bm_command_line_in_process, list);
  add("engine/list", bm_engine_list, script);
  add("process/export", bm_process, cli_command(exported));
  add("command_line_in_process/export", bm_command_line_in_process, exported);
  add("engine/export", bm_engine_export, script);
}

}  // namespace
}  // namespace tavrin::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  const tavrin::test::TemporaryFolder scratch("tavrin-cli-bench");
  const std::filesystem::path script = scratch.path() / "feature.txt";
  tavrin::test::write_file(script, tavrin::bench::feature_script(tavrin::bench::kFeatureScenes));
  tavrin::bench::register_benchmarks(script);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
