// tavrin-cli compare of two drafts of a 120-page PDF script beside tavrin-cli list of each of
// them, as whole processes run by turns, so that both meet the same load:
//
//   tavrin_compare_bench [--benchmark_repetitions=N]
//
// Each time is the processes' own processor time, user and system, the PDF readers that they
// start included; the counters give the medians and their ratio (compare over the two lists).

#include <benchmark/benchmark.h>

#include <algorithm>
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

// A later draft: every twentieth speech rewritten, every thirtieth action line longer, and one
// scene in fifty taken out.
samples::Screenplay revised(samples::Screenplay draft) {
  std::size_t speeches = 0, actions = 0, headings = 0;
  std::vector<samples::Paragraph> body;
  bool dropping = false;
  for (samples::Paragraph& paragraph : draft.body) {
    if (paragraph.kind == samples::Element::heading) {
      dropping = ++headings % 50 == 25;
    }
    if (dropping) {
      continue;
    }
    if (paragraph.kind == samples::Element::dialogue && ++speeches % 20 == 0) {
      paragraph.text = "We said we would not come back here, and here we are.";
    } else if (paragraph.kind == samples::Element::action && ++actions % 30 == 0) {
      paragraph.text += " Nobody notices the door swing shut behind them.";
    }
    body.push_back(std::move(paragraph));
  }
  draft.body = std::move(body);
  return draft;
}

// The processor time of the commands run one after the other; false when one ends otherwise
// than as expected.
bool run_all(const std::vector<std::vector<std::string>>& commands, int expected_status,
             double& cpu) {
  for (const std::vector<std::string>& command : commands) {
    const ProcessRun run = run_process(command);
    if (run.exit_status != expected_status) {
      return false;
    }
    cpu += run.cpu_seconds;
  }
  return true;
}

// The comparison, which ends with 1 as the drafts differ, and the two lists by turns, the order
// swapped every other iteration.
void bm_compare_against_lists(benchmark::State& state, const fs::path& older,
                              const fs::path& newer) {
  const std::string program = TAVRIN_CLI_EXECUTABLE;
  const std::vector<std::vector<std::string>> compare = {
      {program, "compare", older.string(), newer.string()}};
  const std::vector<std::vector<std::string>> lists = {{program, "list", older.string()},
                                                       {program, "list", newer.string()}};
  run_by_turns(
      state, [&](double& cpu) { return run_all(compare, 1, cpu); },
      [&](double& cpu) { return run_all(lists, 0, cpu); }, "compare_ms", "two_lists_ms");
}

}  // namespace
}  // namespace tavrin::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  namespace bench = tavrin::bench;
  const tavrin::test::TemporaryFolder scratch("tavrin-compare-bench");
  const std::filesystem::path older = scratch.path() / "Draft.pdf";
  const std::filesystem::path newer = scratch.path() / "Revised.pdf";
  const tavrin::samples::Screenplay draft = tavrin::samples::sample_feature(bench::kFeatureScenes);
  tavrin::test::write_file(older, tavrin::samples::screenplay_as_pdf(draft));
  tavrin::test::write_file(newer, tavrin::samples::screenplay_as_pdf(bench::revised(draft)));
  benchmark::RegisterBenchmark("pdf_120_pages/compare_against_two_lists",
                               bench::bm_compare_against_lists, older, newer)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(20);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
