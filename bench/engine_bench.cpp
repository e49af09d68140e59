// Throughput of the scene engine on generated scripts, beside two baselines: the numbered
// heading pattern alone through PCRE2's JIT (line by line, and in one multiline pass through the
// whole text), and plain writes of the files that the export writes. Every figure is bytes of
// script per second of wall-clock time.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "bench/pcre2_scan.h"
#include "bench/script_generator.h"
#include "engine/analysis/heading_patterns.h"
#include "engine/analysis/script_analysis.h"
#include "engine/reading/script_reading.h"
#include "tavrin/script_session.h"
#include "tests/support/test_files.h"

namespace tavrin::bench {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kFeatureScenes = 150;
constexpr std::size_t kStressBytes = 20 << 20;
constexpr std::size_t kAdversarialBytes = 1 << 20;

struct Input {
  std::string name;
  ScriptText script;  // its text, as read
  bool adversarial = false;
  fs::path file;  // the text written as a script file
};

std::vector<Input> make_inputs(const fs::path& folder) {
  std::vector<Input> inputs = {
      {"feature", {feature_script(kFeatureScenes), {}}, false, {}},
      {"stress", {stress_script(kStressBytes), {}}, false, {}},
      {"shooting", {shooting_script(kStressBytes), {}}, false, {}},
  };
  for (AdversarialLine& line : adversarial_lines(kAdversarialBytes)) {
    inputs.push_back({std::move(line.name), {std::move(line.text), {}}, true, {}});
  }
  for (Input& input : inputs) {
    fs::create_directory(folder / input.name);
    input.file = folder / input.name / (input.name + ".txt");
    test::write_file(input.file, input.script.text);
  }
  return inputs;
}

void set_throughput(benchmark::State& state, const Input& input) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.script.text.size()));
}

void bm_read_script(benchmark::State& state, const Input& input) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(read_script(input.file));
  }
  set_throughput(state, input);
}

// The analysis of a script read already, as the session analyses it.
void bm_analyze_headings(benchmark::State& state, const Input& input) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(analyze_headings(input.script));
  }
  set_throughput(state, input);
}

// The script read, analysed and exported through its session, as tavrin-cli export does.
std::size_t export_through_session(const Input& input) {
  return ScriptSession(input.file).export_scenes(ExportOptions{}).created_files.size();
}

void bm_export_scenes(benchmark::State& state, const Input& input) {
  std::size_t files = 0;
  for (auto _ : state) {
    files = export_through_session(input);
  }
  set_throughput(state, input);
  state.counters["files"] = static_cast<double>(files);
}

// The export as users meet it, with the files of an earlier export already on disk: replaced
// (again), or removed beforehand (fresh). The untimed setup flushes everything with sync().
void bm_export_scenes_on_disk(benchmark::State& state, const Input& input, bool fresh) {
  const fs::path output_folder = ScriptSession(input.file).export_scenes({}).output_folder;
  std::size_t files = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (fresh) {
      fs::remove_all(output_folder);
    }
    ::sync();
    state.ResumeTiming();
    files = export_through_session(input);
  }
  set_throughput(state, input);
  state.counters["files"] = static_cast<double>(files);
}

void bm_export_scenes_again(benchmark::State& state, const Input& input) {
  bm_export_scenes_on_disk(state, input, false);
}

void bm_export_scenes_fresh(benchmark::State& state, const Input& input) {
  bm_export_scenes_on_disk(state, input, true);
}

void bm_pcre2_jit_scan(benchmark::State& state, const Input& input, Pcre2LineScanner::Mode mode) {
  const Pcre2LineScanner scanner(patterns::numbered_heading().c_str(), mode);
  std::size_t matches = 0;
  for (auto _ : state) {
    matches = scanner.count_matching_lines(input.script.text);
  }
  set_throughput(state, input);
  state.counters["matches"] = static_cast<double>(matches);
}

void bm_pcre2_jit_scan_per_line(benchmark::State& state, const Input& input) {
  bm_pcre2_jit_scan(state, input, Pcre2LineScanner::Mode::per_line);
}

// The baseline of the analysis: the numbered pattern searched for through the whole text at once.
void bm_pcre2_jit_scan_one_pass(benchmark::State& state, const Input& input) {
  bm_pcre2_jit_scan(state, input, Pcre2LineScanner::Mode::one_pass);
}

struct SceneFile {
  fs::path path;
  std::string content;
};

// Writes the files with nothing but the C library's plain calls; false when one cannot be opened.
bool write_plainly(const std::vector<SceneFile>& files) {
  std::set<fs::path> folders;
  for (const SceneFile& file : files) {
    if (folders.insert(file.path.parent_path()).second) {
      fs::create_directories(file.path.parent_path());
    }
    std::FILE* out = std::fopen(file.path.c_str(), "wb");
    if (out == nullptr) {
      return false;
    }
    std::fwrite(file.content.data(), 1, file.content.size(), out);
    std::fclose(out);
  }
  return true;
}

// The files of one export, with their content.
std::vector<SceneFile> exported_files(const Input& input) {
  std::vector<SceneFile> files;
  for (const CreatedFile& created : ScriptSession(input.file).export_scenes({}).created_files) {
    files.push_back({created.path, test::read_file(created.path)});
  }
  return files;
}

// The files of one export, written plainly.
void bm_plain_write(benchmark::State& state, const Input& input) {
  const std::vector<SceneFile> files = exported_files(input);
  for (auto _ : state) {
    if (!write_plainly(files)) {
      state.SkipWithError("cannot open a scene file");
      break;
    }
  }
  set_throughput(state, input);
  state.counters["files"] = static_cast<double>(files.size());
}

// Linux writes back a whole file system with one syncfs. Elsewhere, where the export flushes every
// file, this flushes only the one file and the syncfs figures mean nothing.
int flush_file_system(int fd) {
#if defined(__linux__)
  return ::syncfs(fd);
#else
  return ::fsync(fd);
#endif
}

// Flushes through a descriptor of its own: fsync reaches the file's data through any descriptor,
// and syncfs everything on the file's file system.
bool flush_file(const fs::path& path, int (*flush)(int)) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  const bool flushed = fd >= 0 && flush(fd) == 0;
  ::close(fd);
  return flushed;
}

// The plain writes made durable: with an fsync of every file, or with what the export does, one
// syncfs for the whole export.
void bm_plain_write_flushed(benchmark::State& state, const Input& input, bool each_file) {
  const std::vector<SceneFile> files = exported_files(input);
  const std::size_t flushes = each_file ? files.size() : std::min<std::size_t>(files.size(), 1);
  for (auto _ : state) {
    bool written = write_plainly(files);
    for (std::size_t i = 0; written && i < flushes; ++i) {
      written = flush_file(files[i].path, each_file ? ::fsync : flush_file_system);
    }
    if (!written) {
      state.SkipWithError("cannot write or flush a scene file");
      break;
    }
  }
  set_throughput(state, input);
  state.counters["files"] = static_cast<double>(files.size());
}

void bm_plain_write_fsync_each(benchmark::State& state, const Input& input) {
  bm_plain_write_flushed(state, input, true);
}

void bm_plain_write_syncfs(benchmark::State& state, const Input& input) {
  bm_plain_write_flushed(state, input, false);
}

void register_benchmarks(const std::vector<Input>& inputs) {
  using Function = void (*)(benchmark::State&, const Input&);
  struct Kind {
    const char* name;
    Function function;
    bool on_adversarial;
  };
  const Kind kinds[] = {
      {"read_script", bm_read_script, false},
      {"analyze_headings", bm_analyze_headings, true},
      {"pcre2_jit_scan", bm_pcre2_jit_scan_per_line, false},
      {"pcre2_jit_scan_one_pass", bm_pcre2_jit_scan_one_pass, false},
      {"export_scenes", bm_export_scenes, true},
      {"export_scenes_again", bm_export_scenes_again, false},
      {"export_scenes_fresh", bm_export_scenes_fresh, false},
      {"plain_write", bm_plain_write, false},
      {"plain_write_fsync_each", bm_plain_write_fsync_each, false},
      {"plain_write_syncfs", bm_plain_write_syncfs, false},
  };
  for (const Kind& kind : kinds) {
    for (const Input& input : inputs) {
      if (!input.adversarial || kind.on_adversarial) {
        benchmark::RegisterBenchmark((std::string(kind.name) + "/" + input.name).c_str(),
                                     kind.function, std::cref(input))
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
      }
    }
  }
}

}  // namespace
}  // namespace tavrin::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  const tavrin::test::TemporaryFolder scratch("tavrin-bench");
  const std::vector<tavrin::bench::Input> inputs = tavrin::bench::make_inputs(scratch.path());
  tavrin::bench::register_benchmarks(inputs);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
