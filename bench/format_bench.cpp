// Time to read and analyse one feature-length screenplay in each format that Tavrin reads: plain
// text, PDF (120 pages with page furniture), Final Draft and Fountain, all generated from the same
// screenplay. "warm" repeats the read in one process; "cold" is the first read in a fresh process
// (this program started again with --cold-run), which also pays for the first use of the PDF and
// XML libraries, as the first script a user opens does.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tavrin/script_session.h"
#include "tests/support/screenplay.h"
#include "tests/support/test_files.h"

extern char** environ;

namespace tavrin::bench {
namespace {

namespace fs = std::filesystem;

// Headings of the generated screenplay: its PDF runs to 120 pages.
constexpr std::size_t kFeatureScenes = 215;

struct Format {
  std::string name;
  fs::path file;
};

std::vector<Format> write_formats(const fs::path& folder) {
  const samples::Screenplay screenplay = samples::sample_feature(kFeatureScenes);
  const std::vector<std::pair<std::string, std::string>> files = {
      {"text.txt", samples::screenplay_as_text(screenplay)},
      {"pdf.pdf", samples::screenplay_as_pdf(screenplay)},
      {"final_draft.fdx", samples::screenplay_as_final_draft(screenplay)},
      {"fountain.fountain", samples::screenplay_as_fountain(screenplay)},
  };
  std::vector<Format> formats;
  for (const auto& [name, content] : files) {
    test::write_file(folder / name, content);
    formats.push_back({fs::path(name).stem().string(), folder / name});
  }
  return formats;
}

double seconds_to_analyze(const fs::path& script) {
  const auto start = std::chrono::steady_clock::now();
  benchmark::DoNotOptimize(ScriptSession(script));
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void bm_warm(benchmark::State& state, const Format& format) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(ScriptSession(format.file));
  }
  state.counters["bytes"] = static_cast<double>(fs::file_size(format.file));
}

// Runs this program again on the file and reads the seconds that its one analysis took.
double cold_seconds(const fs::path& script) {
  int pipe_ends[2];
  if (::pipe(pipe_ends) != 0) {
    return -1;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
  std::string self = fs::read_symlink("/proc/self/exe").string();
  std::string flag = "--cold-run", path = script.string();
  char* argv[] = {self.data(), flag.data(), path.data(), nullptr};
  pid_t child = 0;
  const int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe_ends[1]);
  char answer[64] = {};
  const ssize_t size = spawned == 0 ? ::read(pipe_ends[0], answer, sizeof answer - 1) : -1;
  ::close(pipe_ends[0]);
  int status = 0;
  if (spawned == 0) {
    ::waitpid(child, &status, 0);
  }
  return size > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? std::atof(answer) : -1;
}

void bm_cold(benchmark::State& state, const Format& format) {
  for (auto _ : state) {
    const double seconds = cold_seconds(format.file);
    if (seconds < 0) {
      state.SkipWithError("the fresh process failed");
      break;
    }
    state.SetIterationTime(seconds);
  }
}

void register_benchmarks(const std::vector<Format>& formats) {
  for (const Format& format : formats) {
    benchmark::RegisterBenchmark(("read_and_analyze/warm/" + format.name).c_str(), bm_warm,
                                 std::cref(format))
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark(("read_and_analyze/cold/" + format.name).c_str(), bm_cold,
                                 std::cref(format))
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(10);
  }
}

}  // namespace
}  // namespace tavrin::bench

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--cold-run") == 0) {
    std::printf("%.9f\n", tavrin::bench::seconds_to_analyze(argv[2]));
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  const tavrin::test::TemporaryFolder scratch("tavrin-bench");
  const std::vector<tavrin::bench::Format> formats = tavrin::bench::write_formats(scratch.path());
  tavrin::bench::register_benchmarks(formats);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
