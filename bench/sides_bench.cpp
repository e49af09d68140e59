// Sides of 10 scenes of a 120-page PDF script, the sides of a batch of 10 shoot days, and the
// PDFs of the pages of each of its scenes beside the scene files, against copying the same pages
// with the qpdf command line, one process per PDF, as a production office would script it.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/analysis/script_analysis.h"
#include "engine/reading/script_reading.h"
#include "engine/sides/scene_pages.h"
#include "tavrin/script_session.h"
#include "tests/support/screenplay.h"
#include "tests/support/test_files.h"

namespace tavrin::bench {
namespace {

namespace fs = std::filesystem;

// Headings of the generated screenplay: its PDF runs to 120 pages.
constexpr std::size_t kFeatureScenes = 215;
constexpr std::size_t kFirstRow = 100, kDayScenes = 10;
// The batch: ten days of ten scenes each, the days' first rows this far apart.
constexpr std::size_t kDays = 10, kDayStride = 19;

struct Sample {
  test::TemporaryFolder folder{"tavrin-sides-bench"};
  fs::path script = written(folder.path() / "Feature.pdf",
                            samples::screenplay_as_pdf(samples::sample_feature(kFeatureScenes)));
  // The script read once, as the window keeps it.
  ScriptSession session{script};
  std::vector<std::string> day_rows;                 // ten rows of one shooting day
  std::string day_pages;                             // their pages, as qpdf counts them
  std::vector<std::string> pages_of_rows;            // of every row, in the row's order
  std::vector<std::vector<std::string>> batch_rows;  // of each day of the batch
  std::vector<std::string> batch_pages;

  Sample() {
    for (std::size_t row = kFirstRow; row < kFirstRow + kDayScenes; ++row) {
      day_rows.emplace_back(session.rows()[row].scene_number);
    }
    for (std::size_t day = 0; day < kDays; ++day) {
      std::vector<std::string>& rows = batch_rows.emplace_back();
      for (std::size_t row = day * kDayStride; row < day * kDayStride + kDayScenes; ++row) {
        rows.emplace_back(session.rows()[row].scene_number);
      }
    }
    // The pages of the anchors, found as the sides find them.
    const ScriptFile file = read_script(script);
    const HeadingAnalysis found = analyze_headings(file.script);
    const std::vector<ScenePart> parts = cut_scene_parts(file.script.text, found.headings);
    day_pages = page_list(file.script, parts, day_rows);
    for (const AnalysisRow& row : session.rows()) {
      pages_of_rows.push_back(page_list(file.script, parts, {std::string(row.scene_number)}));
    }
    for (const std::vector<std::string>& rows : batch_rows) {
      batch_pages.push_back(page_list(file.script, parts, rows));
    }
  }

  static fs::path written(const fs::path& path, const std::string& bytes) {
    test::write_file(path, bytes);
    return path;
  }

  // "3,4,9" for qpdf --pages.
  std::string page_list(const ScriptText& text, const std::vector<ScenePart>& parts,
                        const std::vector<std::string>& rows) const {
    const ChosenRows chosen(rows, session.has_explicit_numbers());
    std::vector<const ScenePart*> taken;
    for (const ScenePart& part : parts) {
      if (chosen.take(part.scene_number)) {
        taken.push_back(&part);
      }
    }
    std::string list;
    for (const ChosenPage& page : chosen_pages(text.text, text.line_positions, taken)) {
      if (!list.empty()) {
        list += ',';
      }
      list += std::to_string(page.page + 1);
    }
    return list;
  }
};

// Built on the first call and then shared, so the script is generated and analysed once per run of
// the program.
const Sample& sample() {
  static const Sample shared;
  return shared;
}

// Calls sample(), so a benchmark that takes its options before its loop has the setup done before
// timing starts.
SidesOptions day_options() {
  SidesOptions options;
  options.chosen_rows = sample().day_rows;
  options.output = sample().folder.path() / "day.pdf";
  return options;
}

void bm_sides_from_read_script(benchmark::State& state) {
  const SidesOptions options = day_options();
  for (auto _ : state) {
    benchmark::DoNotOptimize(sample().session.write_sides(options));
  }
  state.counters["bytes"] = static_cast<double>(fs::file_size(options.output));
}

// As the command line does it: reading and analysing the script first.
void bm_sides_whole(benchmark::State& state) {
  SidesOptions options = day_options();
  for (auto _ : state) {
    benchmark::DoNotOptimize(ScriptSession(sample().script).write_sides(options));
  }
}

// Goes through the shell, so the time measured covers starting the shell and qpdf as well as
// copying pages. The quotes keep paths with spaces whole; the page list is only digits and commas
// and needs none.
void run_qpdf(const std::string& pages, const fs::path& output) {
  const std::string command = "qpdf --empty --pages '" + sample().script.string() + "' " + pages +
                              " -- '" + output.string() + "'";
  // Any status but zero ends the program, so a failed command is never timed as a fast one. This
  // includes the status qpdf gives for mere warnings.
  if (std::system(command.c_str()) != 0) {
    std::abort();
  }
}

void bm_sides_qpdf_command(benchmark::State& state) {
  for (auto _ : state) {
    run_qpdf(sample().day_pages, sample().folder.path() / "day-qpdf.pdf");
  }
}

// The batch of `sides --days`: each day headed, its scenes marked, in one run of the copier.
std::vector<SidesOptions> batch_options() {
  std::vector<SidesOptions> batch;
  for (std::size_t day = 0; day < kDays; ++day) {
    SidesOptions& options = batch.emplace_back();
    options.chosen_rows = sample().batch_rows[day];
    options.day = std::to_string(day + 1);
    options.header = "DAY " + options.day + " - Tue 14 Jan";
    options.output = sample().folder.path() / ("day " + options.day + ".pdf");
  }
  return batch;
}

void bm_days_from_read_script(benchmark::State& state) {
  const std::vector<SidesOptions> batch = batch_options();
  for (auto _ : state) {
    benchmark::DoNotOptimize(sample().session.write_sides_batch(batch));
  }
}

void bm_days_whole(benchmark::State& state) {
  const std::vector<SidesOptions> batch = batch_options();
  for (auto _ : state) {
    benchmark::DoNotOptimize(ScriptSession(sample().script).write_sides_batch(batch));
  }
}

void bm_days_qpdf_command(benchmark::State& state) {
  for (auto _ : state) {
    for (std::size_t day = 0; day < kDays; ++day) {
      run_qpdf(sample().batch_pages[day],
               sample().folder.path() / ("day-qpdf " + std::to_string(day) + ".pdf"));
    }
  }
}

void bm_scene_files(benchmark::State& state, bool pdf_files) {
  ExportOptions options;
  options.pdf_files = pdf_files;
  for (auto _ : state) {
    benchmark::DoNotOptimize(sample().session.export_scenes(options));
  }
}

void bm_scene_pdfs_qpdf_command(benchmark::State& state) {
  const fs::path folder = sample().folder.path() / "qpdf";
  // qpdf does not create folders. An existing folder is no error here, which matters because the
  // library may call this function more than once.
  fs::create_directories(folder);
  for (auto _ : state) {
    for (std::size_t row = 0; row < sample().pages_of_rows.size(); ++row) {
      // Naming files by row index gives each row its own file, which the next iteration
      // overwrites.
      run_qpdf(sample().pages_of_rows[row], folder / (std::to_string(row) + ".pdf"));
    }
  }
}

BENCHMARK(bm_sides_from_read_script)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(bm_sides_whole)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(bm_sides_qpdf_command)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(bm_days_from_read_script)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(bm_days_whole)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(bm_days_qpdf_command)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(bm_scene_files, text_only, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(bm_scene_files, with_pdfs, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(bm_scene_pdfs_qpdf_command)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace
}  // namespace tavrin::bench

BENCHMARK_MAIN();
