#include "app/script_controller.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QWidget>

#include <algorithm>
#include <array>
#include <atomic>
#include <utility>

#include "app/export_report.h"
#include "app/path_text.h"
#include "app/scene_preview.h"

namespace tavrin {

namespace {

// How long the window waits after the script changes on disk before it reads it again: an editor
// saving a file may write it in several steps.
constexpr int reread_delay_ms = 300;

// What the worker counts while an export runs, for the window to show.
struct ExportTicker {
  std::atomic<std::size_t> written{0}, total{0};
};

}  // namespace

ScriptController::ScriptController(QWidget* window, Dialogs& dialogs)
    : QObject(window),
      window_(window),
      dialogs_(dialogs),
      jobs_(this),
      watcher_(new QFileSystemWatcher(this)) {
  reread_timer_.setSingleShot(true);
  reread_timer_.setInterval(reread_delay_ms);
  connect(watcher_, &QFileSystemWatcher::fileChanged, &reread_timer_, qOverload<>(&QTimer::start));
  connect(watcher_, &QFileSystemWatcher::directoryChanged, &reread_timer_,
          qOverload<>(&QTimer::start));
  connect(&reread_timer_, &QTimer::timeout, this, &ScriptController::reread_if_changed);
  connect(&jobs_, &JobRunner::busy_changed, this,
          [this](bool busy) { emit busy_changed(busy, jobs_.quiet()); });
  connect(&jobs_, &JobRunner::dropped, this, [this](bool quiet) {
    emit reading_ended(quiet);
    watch_script();
    emit status_changed(tr("Ready"));
  });
  connect(&jobs_, &JobRunner::ended, this, &ScriptController::job_ended);
}

void ScriptController::reload() {
  if (session_) {
    read(to_text(session_->path()), true, false);
  }
}

// Not while a job runs, nor under an open message box or dialog: after them.
void ScriptController::reread_if_changed() {
  if (!session_) {
    return;
  }
  if (jobs_.busy() || QApplication::activeModalWidget() != nullptr) {
    reread_timer_.start();
    return;
  }
  if (session_->is_stale()) {
    read(to_text(session_->path()), true, true);
  }
}

// A quiet reading, started by a change on disk, reports no failure: the window keeps the script as
// it was read, and the next command on it reads it again and reports.
void ScriptController::read(const QString& path, bool keep_choice, bool quiet) {
  if (!jobs_.take()) {
    return;
  }
  emit status_changed(tr("Reading..."));
  jobs_.run(
      [this, path, keep_choice, quiet,
       older = older_](const StopRequest& stop) -> std::function<void()> {
        try {
          return [this, reading = reading_of(ScriptSession(to_path(path), stop), older),
                  keep_choice, quiet] {
            emit status_changed(tr("Ready"));
            adopt(reading, keep_choice, quiet);
          };
        } catch (const std::exception& failure) {
          return [this, failure = failure_text(failure), quiet] {
            emit reading_ended(quiet);
            watch_script();
            if (quiet) {
              emit status_changed(tr("Ready"));
              return;
            }
            emit status_changed(tr("Error"));
            show_error(tr("Failed to analyze script:\n") + failure);
          };
        }
      },
      quiet ? nullptr : reading_progress(path, tr("Open")), quiet);
}

JobProgress* ScriptController::reading_progress(const QString& path, const QString& title) {
  auto* progress = new JobProgress(window_, QStringLiteral("read_progress"), title,
                                   tr("Reading %1...").arg(QFileInfo(path).fileName()));
  connect(progress, &JobProgress::cancelled, &jobs_, &JobRunner::drop);
  return progress;
}

ScriptController::Reading ScriptController::reading_of(ScriptSession session,
                                                       const std::optional<ScriptSession>& older) {
  auto facts = std::make_shared<const std::vector<SceneFacts>>(session.row_facts());
  auto parts = std::make_shared<const std::vector<PartRevisions>>(session.part_revisions());
  auto changes =
      older ? std::make_shared<const DraftComparison>(session.changes_since(*older)) : nullptr;
  return {std::move(session), std::move(facts), std::move(parts), std::move(changes)};
}

// On the worker: the session is read again when the script changed on disk, and compared with the
// older draft, and the answer shows that reading before what the work answers, or the failure of
// either.
std::function<void()> ScriptController::with_fresh_reading(
    ScriptSession session, const std::optional<ScriptSession>& older, const StopRequest& stop,
    const FreshWork& work) {
  std::optional<Reading> reread;
  std::function<void()> answer;
  try {
    if (session.refresh(stop)) {
      reread = reading_of(session, older);
    }
    answer = work(session);
  } catch (const std::exception& failure) {
    answer = [this, failure = failure_text(failure)] { show_job_failure(failure); };
  }
  return [this, reread = std::move(reread), answer = std::move(answer)] {
    if (reread) {
      adopt(*reread, true);
    }
    answer();
  };
}

void ScriptController::adopt(Reading reading, bool keep_choice, bool quiet) {
  session_ = std::move(reading.session);
  row_facts_ = std::move(reading.row_facts);
  parts_ = std::move(reading.parts);
  changes_ = std::move(reading.changes);
  emit session_changed(keep_choice, quiet);
  watch_script();
}

QString ScriptController::older_name() const {
  return older_ ? to_text(older_->path().filename()) : QString();
}

// The older draft is read and compared on the worker, and stays the one that every later reading
// of the script is compared with.
void ScriptController::compare_with(const QString& older_path) {
  if (!session_ || !jobs_.take()) {
    return;
  }
  emit status_changed(tr("Reading..."));
  jobs_.run(
      [this, session = *session_, older_path](const StopRequest& stop) -> std::function<void()> {
        try {
          ScriptSession older(to_path(older_path), stop);
          auto changes = std::make_shared<const DraftComparison>(session.changes_since(older));
          return [this, older = std::move(older), changes = std::move(changes)] {
            emit status_changed(tr("Ready"));
            older_ = older;
            changes_ = changes;
            emit changes_changed();
          };
        } catch (const std::exception& failure) {
          return [this, failure = failure_text(failure)] {
            emit status_changed(tr("Error"));
            show_error(tr("Failed to analyze script:\n") + failure);
          };
        }
      },
      reading_progress(older_path, tr("Compare With")));
}

// An editor that saves by replacing the file leaves the watcher watching nothing, so the path is
// watched anew after every reading. While the file is missing its folder is watched instead, which
// tells when the file is back.
void ScriptController::watch_script() {
  const QStringList watched = watcher_->files() + watcher_->directories();
  if (!watched.isEmpty()) {
    watcher_->removePaths(watched);
  }
  if (session_) {
    const QString path = to_text(session_->path());
    if (!watcher_->addPath(path)) {
      watcher_->addPath(QFileInfo(path).absolutePath());
    }
  }
}

bool ScriptController::ready_to_export() {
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
    dialogs_.show_message(MessageKind::warning, tr("No Scenes Detected"), no_scenes_text());
    return false;
  }
  return true;
}

void ScriptController::export_scenes(const ExportOptions& options,
                                     std::vector<std::string> chosen_rows, bool ask_folder,
                                     std::vector<std::string> chosen_parts, bool whole_files) {
  if (!ask_folder) {
    run_export(options, {std::move(chosen_rows), {}, chosen_folder_exports_});
    return;
  }
  // No choice at all would export every scene.
  if (chosen_rows.empty() || !ready_to_export()) {
    return;
  }
  const QString suggested = to_text(session_->output_folder());
  const QString folder = dialogs_.choose_folder(tr("Export Selected Scenes"), suggested);
  if (folder.isEmpty()) {
    return;
  }
  const auto whole = [](const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
  };
  run_export(options,
             {std::move(chosen_rows),
              whole(folder) == whole(suggested) ? std::filesystem::path() : to_path(folder),
              chosen_folder_exports_, std::move(chosen_parts), whole_files});
}

// What an export's work answers: the script read again when it had changed, and the summary, or
// the failure, or neither when it was cancelled before it wrote anything.
struct ScriptController::ExportOutcome {
  std::optional<Reading> reread;
  std::optional<ExportSummary> summary;
  QString failure;
};

// The export writes the script as it is on disk: a script changed since it was read is read again
// first, and the window then shows the new reading. Cancel stops it between two files, or stops
// that reading.
void ScriptController::run_export(const ExportOptions& options, ExportRequest request) {
  if (!jobs_.take() || !ready_to_export()) {
    return;
  }
  const bool into_chosen_folder = !request.output_folder.empty();
  auto ticker = std::make_shared<ExportTicker>();
  auto* progress = new JobProgress(
      window_, QStringLiteral("export_progress"), tr("Export Files"), tr("Writing scene files..."),
      [ticker] {
        return std::pair(static_cast<int>(ticker->written.load()),
                         static_cast<int>(ticker->total.load()));
      },
      tr("Writing scene files: %1 of %2"));
  connect(progress, &JobProgress::cancelled, &jobs_, &JobRunner::stop);

  emit status_changed(tr("Processing..."));
  jobs_.run(
      [this, session = *session_, options, request = std::move(request), ticker, into_chosen_folder,
       older = older_](const StopRequest& stop) mutable -> std::function<void()> {
        ExportOutcome outcome;
        try {
          if (session.refresh(stop)) {
            outcome.reread = reading_of(session, older);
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

// The status tells the outcome before its box opens, and keeps it after. An export that wrote no
// file is a warning, whatever stopped it.
void ScriptController::finish_export(const ExportOutcome& outcome) {
  if (outcome.reread) {
    adopt(*outcome.reread, true);
  }
  if (!outcome.failure.isEmpty()) {
    show_job_failure(outcome.failure);
    return;
  }
  emit status_changed(tr("Ready"));
  if (!outcome.summary) {
    dialogs_.show_message(MessageKind::information, tr("Export Cancelled"),
                          tr("Export cancelled! No scene file was written."));
    return;
  }
  const ExportSummary& summary = *outcome.summary;
  const QString report = export_report_text(summary, session_->has_explicit_numbers());
  const bool wrote_nothing = summary.created_files.empty() && !summary.cancelled;
  const bool show_folder = dialogs_.show_message_offering(
      wrote_nothing ? MessageKind::warning : MessageKind::information,
      summary.cancelled ? tr("Export Cancelled")
      : wrote_nothing   ? tr("Nothing Exported")
                        : tr("Success"),
      report, tr("Show Folder"));
  if (show_folder) {
    show_output_folder(summary.output_folder);
  }
}

// The sides are cut from the script as it is on disk: a script changed since it was read is read
// again first, and the window then shows the new reading. Their path is found on the worker
// thread, the save dialog opens on this one, and the sides are written on the worker again.
namespace {

// Who speaks in the rows, in order of first speech.
QStringList characters_of(const ScriptSession& session, const std::vector<std::string>& rows) {
  const ScriptFacts facts = session.facts();
  QStringList characters;
  for (std::size_t index = 0; index < session.rows().size(); ++index) {
    if (std::find(rows.begin(), rows.end(), session.rows()[index].scene_number) == rows.end()) {
      continue;
    }
    for (const std::string& name : facts.rows[index].cast) {
      const QString character = QString::fromStdString(name);
      if (!characters.contains(character)) {
        characters << character;
      }
    }
  }
  return characters;
}

}  // namespace

void ScriptController::export_sides(std::vector<std::string> chosen_rows, bool two_up,
                                    std::vector<std::string> chosen_parts) {
  SidesOptions options;
  options.chosen_rows = std::move(chosen_rows);
  options.chosen_parts = std::move(chosen_parts);
  if (options.chosen_rows.empty() || !jobs_.take() || !ready_to_export()) {
    return;
  }
  emit status_changed(tr("Processing..."));
  jobs_.run(
      [this, session = *session_, options = std::move(options), two_up,
       older = older_](const StopRequest& stop) -> std::function<void()> {
        return with_fresh_reading(
            session, older, stop, [this, options, two_up](const ScriptSession& fresh) {
              const QString suggested = to_text(fresh.sides_path(options.chosen_rows));
              const QStringList characters = characters_of(fresh, options.chosen_rows);
              return [this, fresh, options, suggested, characters, two_up] {
                save_sides(fresh, options, suggested, characters, two_up);
              };
            });
      },
      reading_progress(to_text(session_->path()), tr("Export Sides")));
}

void ScriptController::save_sides(const ScriptSession& session, SidesOptions options,
                                  const QString& suggested, const QStringList& characters,
                                  bool two_up) {
  SidesSettings settings = sides_settings_;
  settings.two_up = settings.two_up || two_up;
  if (!dialogs_.edit_sides_settings(settings, characters)) {
    emit status_changed(tr("Ready"));
    return;
  }
  sides_settings_ = settings;
  const QString path =
      dialogs_.choose_file_to_save(tr("Export Sides"), suggested, tr("PDF files (*.pdf)"));
  if (path.isEmpty()) {
    emit status_changed(tr("Ready"));
    return;
  }
  options.output = to_path(path);
  options.two_up = settings.two_up;
  options.order = settings.order_selected ? SidesOrder::given : SidesOrder::script;
  options.header = settings.header.toStdString();
  options.stamp = settings.stamp.toStdString();
  options.character = settings.character.toStdString();
  jobs_.run(
      [this, session, options = std::move(options)](const StopRequest&) -> std::function<void()> {
        try {
          return [this, summary = session.write_sides(options)] {
            emit status_changed(tr("Ready"));
            const bool show_folder = dialogs_.show_message_offering(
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

// The breakdown is written from the script as it is on disk: a script changed since it was read is
// read again first, and the window then shows the new reading.
void ScriptController::export_breakdown() {
  if (!commands_open() || !ready_to_export()) {
    return;
  }
  const QString path = dialogs_.choose_file_to_save(
      tr("Export Breakdown"), to_text(session_->breakdown_path()), tr("CSV files (*.csv)"));
  if (path.isEmpty() || !jobs_.take()) {
    return;
  }
  emit status_changed(tr("Processing..."));
  jobs_.run(
      [this, session = *session_, output = to_path(path),
       older = older_](const StopRequest& stop) -> std::function<void()> {
        return with_fresh_reading(session, older, stop, [this, output](const ScriptSession& fresh) {
          const std::size_t scenes = fresh.write_breakdown(output);
          return [this, output, scenes] {
            emit status_changed(tr("Ready"));
            const bool show_folder = dialogs_.show_message_offering(
                MessageKind::information, tr("Success"),
                tr("Breakdown saved to:\n%1\n\n%2")
                    .arg(to_text(output),
                         scenes == 1 ? tr("1 scene") : tr("%1 scenes").arg(scenes)),
                tr("Show Folder"));
            if (show_folder) {
              show_output_folder(output.parent_path());
            }
          };
        });
      },
      reading_progress(to_text(session_->path()), tr("Export Breakdown")));
}

// The report names the folder as the export made it, relative when the script's path is; the file
// manager needs it whole.
void ScriptController::show_output_folder(const std::filesystem::path& output_folder) {
  const QString path = QFileInfo(to_text(output_folder)).absoluteFilePath();
  if (!dialogs_.open_folder(path)) {
    show_error(folder_not_shown_text(path));
  }
}

// Shows the parts of the row in the numbering mode of the script as it is on disk, whatever the
// export options say: it is a look at the script. A script changed on disk is read again first, on
// the worker thread.
void ScriptController::preview(const QString& row_key) {
  if (!session_ || !commands_open()) {
    return;
  }
  if (!session_->is_stale()) {
    show_preview(row_key);
    return;
  }
  if (!jobs_.take()) {
    return;
  }
  jobs_.run([this, session = *session_, row_key,
             older = older_](const StopRequest& stop) mutable -> std::function<void()> {
    try {
      session.refresh(stop);
      return [this, reading = reading_of(session, older), row_key] {
        adopt(reading, true);
        show_preview(row_key);
      };
    } catch (const std::exception& failure) {
      return [this, failure = failure_text(failure)] {
        show_error(tr("An error occurred:\n") + failure);
      };
    }
  });
}

void ScriptController::show_preview(const QString& row_key) {
  try {
    show_scene_preview(window_, *session_, row_key);
  } catch (const std::exception& failure) {
    show_error(tr("An error occurred:\n") + failure_text(failure));
  }
}

void ScriptController::show_error(const QString& text) {
  dialogs_.show_message(MessageKind::error, tr("Error"), text);
}

void ScriptController::show_job_failure(const QString& failure) {
  emit status_changed(tr("Error"));
  show_error(tr("An error occurred:\n") + failure);
}

QString failure_text(const std::exception& failure) {
  return QString::fromStdString(failure.what());
}

}  // namespace tavrin
