#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/dialogs.h"
#include "app/job_runner.h"
#include "tavrin/earlier_exports.h"
#include "tavrin/export_options.h"
#include "tavrin/script_session.h"
#include "tavrin/sides.h"

class QFileSystemWatcher;
class QWidget;

namespace tavrin {

// The window's hold on its script: the script's session, the jobs that read, export and cut sides
// from it on a worker thread (JobRunner), the watcher that reads it again when it changes on disk,
// and the preview of its rows. Every command on the script goes through the session, and reads a
// script changed on disk again before it runs, so that nothing is cut from an older reading. The
// controller asks and reports through the dialogs and tells the window what to show by signals;
// the window owns the widgets.
class ScriptController : public QObject {
  Q_OBJECT

 public:
  // `window` is where progress boxes and previews open; the dialogs must outlive the controller.
  ScriptController(QWidget* window, Dialogs& dialogs);

  const std::optional<ScriptSession>& session() const { return session_; }
  // The facts of the session's rows, worked out with its reading; null before any.
  const std::vector<SceneFacts>* row_facts() const { return row_facts_.get(); }
  const JobRunner& jobs() const { return jobs_; }
  // Whether the commands on the script may run: no job runs, or only a quiet reading.
  bool commands_open() const { return jobs_.commands_open(); }

  // Reads the script; with keep_choice the window keeps the chosen rows still in it. A quiet
  // reading, started by a change on disk, reports no failure and leaves the window alone.
  void read(const QString& path, bool keep_choice, bool quiet);
  // Reads the loaded script again, keeping the chosen rows.
  void reload();
  // Exports the chosen rows, or every row when none is chosen, into the script's own output
  // folder, or with ask_folder into one that the user chooses; of the chosen rows, only the
  // chosen parts when any are, their files whole with whole_files (ExportRequest).
  void export_scenes(const ExportOptions& options, std::vector<std::string> chosen_rows,
                     bool ask_folder, std::vector<std::string> chosen_parts = {},
                     bool whole_files = false);
  // Asks where to save the sides of the chosen rows, or of the chosen parts of them when any are,
  // and writes them.
  void export_sides(std::vector<std::string> chosen_rows, bool two_up,
                    std::vector<std::string> chosen_parts = {});
  // Reads an older draft of the script and compares the script with it, and every later reading
  // of the script too.
  void compare_with(const QString& older_path);
  // The revision marks of the session's parts, worked out with its reading; null before any.
  const std::vector<PartRevisions>* parts() const { return parts_.get(); }
  // What changed since the older draft; null before a comparison.
  const DraftComparison* changes() const { return changes_.get(); }
  QString older_name() const;  // the older draft's file name
  // Asks where to save the breakdown of every scene and writes it as CSV.
  void export_breakdown();
  void preview(const QString& row_key);

 signals:
  void status_changed(const QString& text);
  // A new reading of the script is the session's: the window shows its rows.
  void session_changed(bool keep_choice, bool quiet);
  // A reading failed or was dropped: the window shows the loaded script's path again, or with
  // quiet leaves a path being typed alone.
  void reading_ended(bool quiet);
  void busy_changed(bool busy, bool quiet);
  // A reading or an export has ended and its outcome is shown.
  void job_ended();
  // The script was compared with another older draft.
  void changes_changed();

 private:
  // A reading of the script: its session, the facts of its rows, the revision marks of its parts
  // and what changed since the older draft, if any, all made on the worker.
  struct Reading {
    ScriptSession session;
    std::shared_ptr<const std::vector<SceneFacts>> row_facts;
    std::shared_ptr<const std::vector<PartRevisions>> parts;
    std::shared_ptr<const DraftComparison> changes;
  };
  static Reading reading_of(ScriptSession session, const std::optional<ScriptSession>& older);
  // What work on the script as it is on disk answers, to run on this object's thread.
  using FreshWork = std::function<std::function<void()>(const ScriptSession& fresh)>;
  std::function<void()> with_fresh_reading(ScriptSession session,
                                           const std::optional<ScriptSession>& older,
                                           const StopRequest& stop, const FreshWork& work);
  void adopt(Reading reading, bool keep_choice, bool quiet = false);
  void watch_script();
  void reread_if_changed();
  bool ready_to_export();
  void run_export(const ExportOptions& options, ExportRequest request);
  struct ExportOutcome;
  void finish_export(const ExportOutcome& outcome);
  void save_sides(const ScriptSession& session, SidesOptions options, const QString& suggested);
  void show_output_folder(const std::filesystem::path& output_folder);
  void show_preview(const QString& row_key);
  void show_error(const QString& text);
  // "An error occurred:" and the failure, the status saying "Error".
  void show_job_failure(const QString& failure);
  // The progress of a reading, which Cancel drops.
  JobProgress* reading_progress(const QString& path, const QString& title);

  QWidget* window_;
  Dialogs& dialogs_;
  JobRunner jobs_;
  std::optional<ScriptSession> session_;
  std::shared_ptr<const std::vector<SceneFacts>> row_facts_;  // of session_
  std::shared_ptr<const std::vector<PartRevisions>> parts_;   // of session_
  std::optional<ScriptSession> older_;                        // compared with
  std::shared_ptr<const DraftComparison> changes_;            // of session_ since older_
  // What the exports into folders that the user chose wrote, so that no other script's export
  // replaces their files. Replaced whole, never changed, as a worker may still read it.
  std::shared_ptr<const EarlierExports> chosen_folder_exports_ = std::make_shared<EarlierExports>();
  QFileSystemWatcher* watcher_;
  QTimer reread_timer_;
};

// A failure as error boxes tell it after their lead-in. A failure of the scene engine names the
// file that it concerns once, before its reason.
QString failure_text(const std::exception& failure);

}  // namespace tavrin
