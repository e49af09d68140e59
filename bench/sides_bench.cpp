// Sides of 10 scenes of a 120-page PDF script, and the PDFs of the pages of each of its scenes
// beside the scene files, against copying the same pages with the qpdf command line, one process
// per PDF, as a production office would script it.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/analysis.h"
#include "engine/scene_export.h"
#include "engine/scene_pages.h"
#include "engine/sides_export.h"
#include "tests/support/screenplay.h"
#include "tests/support/test_files.h"

namespace tavrin::bench {
namespace {

namespace fs = std::filesystem;

// Headings of the generated screenplay: its PDF runs to 120 pages.
constexpr std::size_t kFeatureScenes = 215;
constexpr std::size_t kFirstRow = 100, kDayScenes = 10;

struct Sample {
  test::TemporaryFolder folder{"tavrin-sides-bench"};
  fs::path script = folder.path() / "Feature.pdf";
  PrintedScript printed;
  bool has_explicit_numbers = true;
  std::vector<std::string> day_rows;       // ten rows of one shooting day
  std::string day_pages;                   // their pages, as qpdf counts them
  std::vector<std::string> pages_of_rows;  // of every row, in the row's order

  Sample() {
    test::write_file(script, samples::screenplay_as_pdf(samples::sample_feature(kFeatureScenes)));
    printed = read_printed_script(script);
    const ScriptAnalysis analysis = analyze_script(printed.script);
    has_explicit_numbers = analysis.has_explicit_numbers;
    for (std::size_t row = kFirstRow; row < kFirstRow + kDayScenes; ++row) {
      day_rows.push_back(analysis.rows[row].scene_number);
    }
    day_pages = page_list(day_rows);
    for (const AnalysisRow& row : analysis.rows) {
      pages_of_rows.push_back(page_list({row.scene_number}));
    }
  }

  // "3,4,9" for qpdf --pages.
  std::string page_list(const std::vector<std::string>& rows) const {
    const std::unordered_set<std::string> chosen(rows.begin(), rows.end());
    const std::vector<ScenePart> parts = cut_scene_parts(printed.script, has_explicit_numbers);
    std::vector<const ScenePart*> taken;
    for (const ScenePart& part : parts) {
      if (chosen.contains(row_key_of(part, has_explicit_numbers))) {
        taken.push_back(&part);
      }
    }
    std::string list;
    for (const ChosenPage& page :
         chosen_pages(printed.script.text, printed.script.line_positions, taken)) {
      if (!list.empty()) {
        list += ',';
      }
      list += std::to_string(page.page + 1);
    }
    return list;
  }
};

const Sample& sample() {
  static const Sample shared;
  return shared;
}

SidesOptions day_options() {
  SidesOptions options;
  options.chosen_rows = sample().day_rows;
  options.output = sample().folder.path() / "day.pdf";
  return options;
}

void bm_sides_from_read_script(benchmark::State& state) {
  const SidesOptions options = day_options();
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        write_sides(sample().script, sample().printed, sample().has_explicit_numbers, options));
  }
  state.counters["bytes"] = static_cast<double>(fs::file_size(options.output));
}

// As the command line does it: reading and analysing the script first.
void bm_sides_whole(benchmark::State& state) {
  SidesOptions options = day_options();
  for (auto _ : state) {
    const PrintedScript printed = read_printed_script(sample().script);
    const ScriptAnalysis analysis = analyze_script(printed.script);
    benchmark::DoNotOptimize(
        write_sides(sample().script, printed, analysis.has_explicit_numbers, options));
  }
}

void run_qpdf(const std::string& pages, const fs::path& output) {
  const std::string command = "qpdf --empty --pages '" + sample().script.string() + "' " + pages +
                              " -- '" + output.string() + "'";
  if (std::system(command.c_str()) != 0) {
    std::abort();
  }
}

void bm_sides_qpdf_command(benchmark::State& state) {
  for (auto _ : state) {
    run_qpdf(sample().day_pages, sample().folder.path() / "day-qpdf.pdf");
  }
}

void bm_scene_files(benchmark::State& state, bool pdf_files) {
  ExportOptions options;
  options.pdf_files = pdf_files;
  for (auto _ : state) {
    benchmark::DoNotOptimize(split_script_text(sample().script, sample().printed.script,
                                               sample().has_explicit_numbers, options,
                                               sample().printed.pdf));
  }
}

void bm_scene_pdfs_qpdf_command(benchmark::State& state) {
  const fs::path folder = sample().folder.path() / "qpdf";
  fs::create_directories(folder);
  for (auto _ : state) {
    for (std::size_t row = 0; row < sample().pages_of_rows.size(); ++row) {
      run_qpdf(sample().pages_of_rows[row], folder / (std::to_string(row) + ".pdf"));
    }
  }
}

BENCHMARK(bm_sides_from_read_script)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(bm_sides_whole)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(bm_sides_qpdf_command)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(bm_scene_files, text_only, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(bm_scene_files, with_pdfs, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(bm_scene_pdfs_qpdf_command)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace
}  // namespace tavrin::bench

BENCHMARK_MAIN();
