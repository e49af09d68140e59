// The main window under load, on Qt's offscreen platform: a keystroke in the search box over
// 40,000 rows, opening a 20 MB script, and the longest pause of the event loop while a 40,000-scene
// export or the reading of a 120-page PDF runs (a timer every 10 ms records the gaps between its
// ticks; the window stays responsive while no gap exceeds 100 ms).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "app/analysis_section.h"
#include "app/dialogs.h"
#include "app/main_window.h"
#include "app/path_text.h"
#include "bench/script_generator.h"
#include "tavrin/script_session.h"
#include "tests/support/test_files.h"

#if defined(TAVRIN_BENCH_PDF)
#include "tests/support/screenplay.h"
#endif

namespace tavrin::bench {
namespace {

namespace fs = std::filesystem;

// Answers every box at once, as a user who closes it, and offers the suggested folder.
class AnsweringDialogs : public Dialogs {
 public:
  void show_message(MessageKind, const QString&, const QString&) override {}
  void show_message_over(QWidget*, MessageKind, const QString&, const QString&) override {}
  bool show_message_offering(MessageKind, const QString&, const QString&, const QString&) override {
    return false;
  }
  bool open_folder(const QString&) override { return true; }
  QString choose_file_to_open(const QString&, const QString&, const QString&) override {
    return {};
  }
  QString choose_file_to_save(const QString&, const QString&, const QString&) override {
    return {};
  }
  QString choose_folder(const QString&, const QString& suggested) override { return suggested; }
  bool edit_sides_settings(SidesSettings&, const QStringList&) override { return true; }
};

std::unique_ptr<MainWindow> shown_window() {
  auto window = std::make_unique<MainWindow>(std::make_unique<AnsweringDialogs>(), false);
  window->show();
  QCoreApplication::processEvents();
  return window;
}

// Runs the command and the event loop until the window's job has ended; answers the longest gap
// between two ticks of a 10 ms timer meanwhile, in milliseconds.
double longest_gap_ms(MainWindow& window, const std::function<void()>& command) {
  QEventLoop loop;
  QObject::connect(&window, &MainWindow::job_ended, &loop, &QEventLoop::quit);
  QElapsedTimer clock;
  double longest = 0;
  qint64 last = 0;
  QTimer probe;
  probe.setInterval(10);
  QObject::connect(&probe, &QTimer::timeout, [&] {
    const qint64 now = clock.nsecsElapsed();
    longest = std::max(longest, static_cast<double>(now - last) / 1e6);
    last = now;
  });
  clock.start();
  probe.start();
  command();
  loop.exec();
  longest = std::max(longest, static_cast<double>(clock.nsecsElapsed() - last) / 1e6);
  return longest;
}

fs::path written_script(const test::TemporaryFolder& folder, const std::string& name,
                        const std::string& content) {
  const fs::path path = folder.path() / name;
  test::write_file(path, content);
  return path;
}

void BM_SearchKeystroke(benchmark::State& state) {
  const auto rows = static_cast<std::size_t>(state.range(0));
  const test::TemporaryFolder folder("tavrin-window-bench");
  const ScriptSession session(written_script(folder, "Rows.txt", heading_list(rows)));
  AnalysisSection section;
  section.show_analysis(session.analysis(), session.row_facts(), session.part_revisions(), false);
  section.resize(1000, 500);
  section.show();
  auto* entry = section.findChild<QLineEdit*>(QStringLiteral("search_entry"));
  const QString searches[] = {QStringLiteral("kitche"), QStringLiteral("kitchen")};
  std::size_t next = 0;
  for (auto _ : state) {
    entry->setText(searches[next++ % 2]);
    QCoreApplication::processEvents();  // the list redrawn
  }
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_SearchKeystroke)->Arg(40'000)->Unit(benchmark::kMillisecond);

void BM_OpenScript(benchmark::State& state) {
  const test::TemporaryFolder folder("tavrin-window-bench");
  const fs::path script = written_script(folder, "Dense.txt",
                                         shooting_script(static_cast<std::size_t>(state.range(0))));
  const auto window = shown_window();
  for (auto _ : state) {
    longest_gap_ms(*window, [&] { window->open_script(to_text(script)); });
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OpenScript)->Arg(20 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EventLoopDuringExport(benchmark::State& state) {
  const test::TemporaryFolder folder("tavrin-window-bench");
  const fs::path script =
      written_script(folder, "Long.txt", heading_list(static_cast<std::size_t>(state.range(0))));
  const auto window = shown_window();
  longest_gap_ms(*window, [&] { window->open_script(to_text(script)); });
  double longest = 0;
  for (auto _ : state) {
    longest = std::max(longest, longest_gap_ms(*window, [&] { window->export_all(); }));
  }
  state.counters["longest_gap_ms"] = longest;
}
BENCHMARK(BM_EventLoopDuringExport)
    ->Arg(40'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

#if defined(TAVRIN_BENCH_PDF)
void BM_EventLoopDuringPdfRead(benchmark::State& state) {
  const test::TemporaryFolder folder("tavrin-window-bench");
  // The generated screenplay of 215 headings prints on 120 pages.
  const fs::path script = written_script(folder, "Feature.pdf",
                                         samples::screenplay_as_pdf(samples::sample_feature(215)));
  const auto window = shown_window();
  double longest = 0;
  for (auto _ : state) {
    longest =
        std::max(longest, longest_gap_ms(*window, [&] { window->open_script(to_text(script)); }));
  }
  state.counters["longest_gap_ms"] = longest;
}
BENCHMARK(BM_EventLoopDuringPdfRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
#endif

}  // namespace
}  // namespace tavrin::bench

// The window's preferences go to a home folder of the run's own.
int main(int argc, char** argv) {
  const tavrin::test::TemporaryFolder home("tavrin-window-bench-home");
  qputenv("HOME", QFile::encodeName(QString::fromStdString(home.path().string())));
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
