// The export commands of the main window: every scene, the chosen rows into a folder the user
// picks, and the chosen rows' sides; their three checks, the export on a worker thread with its
// progress, and the report or the failure. Also the preview, which reads the script again first
// when it has changed.
#include <QDir>
#include <QFileInfo>

#include <atomic>

#include "app/analysis_section.h"
#include "app/export_report.h"
#include "app/job_progress.h"
#include "app/main_window.h"
#include "app/path_text.h"
#include "app/scene_preview.h"

namespace tavrin {

namespace {

std::vector<std::string> standard_texts(const QStringList& texts) {
  std::vector<std::string> converted;
  converted.reserve(static_cast<std::size_t>(texts.size()));
  for (const QString& text : texts) {
    converted.push_back(text.toStdString());
  }
  return converted;
}

// What the worker counts while an export runs, for the window to show.
struct ExportTicker {
  std::atomic<std::size_t> written{0}, total{0};
};

}  // namespace

void MainWindow::export_all() {
  export_scenes({}, {});
}

void MainWindow::export_chosen() {
  const QStringList keys = analysis_->chosen_keys();
  if (keys.isEmpty() || !ready_to_export()) {  // no choice at all would export every scene
    return;
  }
  const QString suggested = to_text(session_->output_folder());
  const QString folder = dialogs_->choose_folder(tr("Export Selected Scenes"), suggested);
  if (folder.isEmpty()) {
    return;
  }
  const auto whole = [](const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
  };
  export_scenes(standard_texts(keys),
                whole(folder) == whole(suggested) ? std::filesystem::path() : to_path(folder));
}

bool MainWindow::ready_to_export() {
  if (!session_) {
    show_error(tr("Please select an input file"));
    return false;
  }
  std::error_code no_answer;
  if (!std::filesystem::exists(session_->path(), no_answer)) {
    show_error(tr("File not found: ") + to_text(session_->path()));
    return false;
  }
  if (session_->rows().empty()) {
    dialogs_->show_message(MessageKind::warning, tr("No Scenes Detected"), no_scenes_text());
    return false;
  }
  return true;
}

// What an export's work answers: the script read again when it had changed, and the summary, or
// the failure, or neither when it was cancelled before it wrote anything.
struct MainWindow::ExportOutcome {
  std::optional<ScriptSession> reread;
  std::optional<ExportSummary> summary;
  QString failure;
};

// The export writes the script as it is on disk: a script changed since it was read is read again
// first, and the window then shows the new reading. Cancel stops it between two files, or stops
// that reading.
void MainWindow::export_scenes(std::vector<std::string> chosen_rows,
                               std::filesystem::path output_folder) {
  if (!take_worker() || !ready_to_export()) {
    return;
  }
  ExportRequest request{std::move(chosen_rows), std::move(output_folder), chosen_folder_exports_};
  const bool into_chosen_folder = !request.output_folder.empty();
  auto ticker = std::make_shared<ExportTicker>();
  auto* progress = new JobProgress(
      this, QStringLiteral("export_progress"), tr("Export Files"), tr("Writing scene files..."),
      [ticker] {
        return std::pair(static_cast<int>(ticker->written.load()),
                         static_cast<int>(ticker->total.load()));
      },
      tr("Writing scene files: %1 of %2"));
  connect(progress, &JobProgress::cancelled, this, &MainWindow::stop_job);

  set_status(tr("Processing..."));
  run_job(
      [this, session = *session_, options = options_, request = std::move(request), ticker,
       into_chosen_folder](const StopRequest& stop) mutable -> std::function<void()> {
        ExportOutcome outcome;
        try {
          if (session.refresh(stop)) {
            outcome.reread = session;
          }
          const ExportProgress follow{.report =
                                          [ticker](std::size_t written, std::size_t total) {
                                            ticker->total = total;
                                            ticker->written = written;
                                          },
                                      .cancelled = stop};
          outcome.summary = session.export_scenes(options, request, follow);
        } catch (const Stopped&) {
          // cancelled while the changed script was read again: nothing written
        } catch (const std::exception& error) {
          outcome.failure = failure_text(error);
        }
        return [this, outcome = std::move(outcome), script = session.path(), into_chosen_folder] {
          if (outcome.summary && into_chosen_folder) {
            auto exports = std::make_shared<EarlierExports>(*chosen_folder_exports_);
            exports->add(script, *outcome.summary);
            chosen_folder_exports_ = std::move(exports);
          }
          finish_export(outcome);
        };
      },
      progress);
}

// The status bar tells the outcome before its box opens, and keeps it after. An export that
// wrote no file is a warning, whatever stopped it.
void MainWindow::finish_export(const ExportOutcome& outcome) {
  if (outcome.reread) {
    adopt(*outcome.reread, true);
  }
  if (!outcome.failure.isEmpty()) {
    show_job_failure(outcome.failure);
    return;
  }
  set_status(tr("Ready"));
  if (!outcome.summary) {
    dialogs_->show_message(MessageKind::information, tr("Export Cancelled"),
                           tr("Export cancelled! No scene file was written."));
    return;
  }
  const ExportSummary& summary = *outcome.summary;
  const QString report = export_report_text(summary, session_->has_explicit_numbers());
  const bool wrote_nothing = summary.created_files.empty() && !summary.cancelled;
  const bool show_folder = dialogs_->show_message_offering(
      wrote_nothing ? MessageKind::warning : MessageKind::information,
      summary.cancelled ? tr("Export Cancelled")
      : wrote_nothing   ? tr("Nothing Exported")
                        : tr("Success"),
      report, tr("Show Folder"));
  if (show_folder) {
    show_output_folder(summary.output_folder);
  }
}

// The script's pages are read and the sides written on the worker thread, one job each; the save
// dialog between them opens on this thread.
void MainWindow::export_sides() {
  start_sides(false);
}

void MainWindow::export_two_up_sides() {
  start_sides(true);
}

// The sides are cut from the script as it is on disk: a script changed since it was read is read
// again first, and the window then shows the new reading.
void MainWindow::start_sides(bool two_up) {
  SidesOptions options;
  options.chosen_rows = standard_texts(analysis_->chosen_keys());
  options.two_up = two_up;
  if (options.chosen_rows.empty() || !take_worker() || !ready_to_export()) {
    return;
  }
  set_status(tr("Processing..."));
  run_job(
      [this, session = *session_,
       options = std::move(options)](const StopRequest& stop) mutable -> std::function<void()> {
        std::optional<ScriptSession> reread;
        try {
          if (session.refresh(stop)) {
            reread = session;
          }
          const QString suggested = to_text(session.sides_path(options.chosen_rows));
          return [this, session, reread, options = std::move(options), suggested] {
            if (reread) {
              adopt(*reread, true);
            }
            save_sides(session, options, suggested);
          };
        } catch (const std::exception& failure) {
          return [this, reread, failure = failure_text(failure)] {
            if (reread) {
              adopt(*reread, true);
            }
            show_job_failure(failure);
          };
        }
      },
      reading_progress(to_text(session_->path()), tr("Export Sides")));
}

void MainWindow::save_sides(const ScriptSession& session, SidesOptions options,
                            const QString& suggested) {
  const QString path =
      dialogs_->choose_file_to_save(tr("Export Sides"), suggested, tr("PDF files (*.pdf)"));
  if (path.isEmpty()) {
    set_status(tr("Ready"));
    return;
  }
  options.output = to_path(path);
  run_job(
      [this, session, options = std::move(options)](const StopRequest&) -> std::function<void()> {
        try {
          return [this, summary = session.write_sides(options)] {
            set_status(tr("Ready"));
            const bool show_folder = dialogs_->show_message_offering(
                MessageKind::information, tr("Success"),
                tr("Sides saved to:\n%1\n\n%2")
                    .arg(to_text(summary.path), sides_contents_text(summary)),
                tr("Show Folder"));
            if (show_folder) {
              show_output_folder(summary.path.parent_path());
            }
          };
        } catch (const std::exception& failure) {
          return [this, failure = failure_text(failure)] { show_job_failure(failure); };
        }
      });
}

// The report names the folder as the export made it, relative when the script's path is; the file
// manager needs it whole.
void MainWindow::show_output_folder(const std::filesystem::path& output_folder) {
  const QString path = QFileInfo(to_text(output_folder)).absoluteFilePath();
  if (!dialogs_->open_folder(path)) {
    show_error(folder_not_shown_text(path));
  }
}

// Shows the parts of the row in the numbering mode of the script as it is on disk, whatever the
// export options say: it is a look at the script. A script changed on disk is read again first, on
// the worker thread.
void MainWindow::preview(const QString& key) {
  if (!session_ || !commands_open()) {
    return;
  }
  if (!session_->is_stale()) {
    show_preview(key);
    return;
  }
  if (!take_worker()) {
    return;
  }
  run_job(
      [this, session = *session_, key](const StopRequest& stop) mutable -> std::function<void()> {
        try {
          session.refresh(stop);
          return [this, session, key] {
            adopt(session, true);
            show_preview(key);
          };
        } catch (const std::exception& failure) {
          return [this, failure = failure_text(failure)] {
            show_error(tr("An error occurred:\n") + failure);
          };
        }
      });
}

void MainWindow::show_preview(const QString& key) {
  try {
    show_scene_preview(this, *session_, key);
  } catch (const std::exception& failure) {
    show_error(tr("An error occurred:\n") + failure_text(failure));
  }
}

}  // namespace tavrin
