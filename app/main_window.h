#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/dialogs.h"
#include "app/menus.h"
#include "prefs/preferences_manager.h"
#include "tavrin/earlier_exports.h"
#include "tavrin/script_session.h"

class QCheckBox;
class QFileSystemWatcher;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tavrin {

class AnalysisSection;
class JobProgress;
class PreferencesDialog;

// The main window: the script field, the export options, the Analysis section, the buttons and the
// status bar. It holds the loaded script's session, and every command on the script goes through
// it. Reading a script and exporting it run on a worker thread, one job at a time; meanwhile the
// window shows that it is busy. A long reading or export shows its progress and can be cancelled:
// a cancelled reading changes nothing, a cancelled export keeps the files it wrote. A script that
// changes on disk is read again quietly, leaving the window as it is: a command of the user takes
// the worker from such a reading.
class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  // Throws std::filesystem::filesystem_error when the preference folder cannot be created.
  // Message boxes and file dialogs go through `dialogs`; without one they are modal Qt dialogs.
  explicit MainWindow(std::unique_ptr<Dialogs> dialogs = nullptr, bool macos = running_on_macos());
  ~MainWindow() override;

  // Whether a reading or an export runs.
  bool busy() const { return busy_; }
  // Where the about box looks for the bundle and the icon: the folder of the program's own
  // executable unless a test points elsewhere.
  void set_executable_folder(const QString& folder) { executable_folder_ = folder; }

 protected:
  void showEvent(QShowEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 public slots:
  void browse();
  void open_script(const QString& path);
  void reload();  // reads the loaded script again, keeping the search and the chosen rows
  void export_all();
  void export_chosen();  // into a folder the user chooses
  void export_sides();
  void export_two_up_sides();
  void preview(const QString& key);
  void show_preferences();  // raises the open dialog, if any
  void show_about();

 signals:
  // A reading or an export has ended and its outcome is shown.
  void job_ended();

 private:
  QWidget* build_import_frame();
  QWidget* build_options_frame();
  QWidget* build_button_row();
  QLabel* build_status_bar();
  // Shows the loaded script's path in the script field; with keep_typing, not over a path that
  // the user is typing there.
  void restore_script_field(bool keep_typing = false);
  void connect_actions();
  void give_tool_tips();
  void update_choice_commands();

  void read_script(const QString& path, bool keep_choice, bool quiet);
  void adopt(ScriptSession session, bool keep_choice, bool quiet = false);
  void watch_script();
  void reread_if_changed();
  void export_scenes(std::vector<std::string> chosen_rows, std::filesystem::path output_folder);
  bool ready_to_export();
  struct ExportOutcome;
  void finish_export(const ExportOutcome& outcome);
  void start_sides(bool two_up);
  void save_sides(const ScriptSession& session, SidesOptions options, const QString& suggested);
  void show_output_folder(const std::filesystem::path& output_folder);
  void show_preview(const QString& key);
  void show_error(const QString& text);
  // "An error occurred:" and the failure, the status bar saying "Error".
  void show_job_failure(const QString& failure);
  // Sizes and places the window in its screen's available area (fitted_frame), its frame as the
  // window system tells it or, before it is shown, as a title bar would make it.
  void fit_to_screen();
  QMargins frame_margins() const;
  void check_frame();
  void set_status(const QString& text);
  void set_busy(bool busy);
  // Whether the commands on the script may run: no job runs, or only a quiet reading.
  bool commands_open() const { return !busy_ || job_quiet_; }
  // Whether a new job may start now: none runs, or a quiet reading, which is dropped for it.
  bool take_worker();
  void update_option_boxes();
  void update_title();

  // Runs the work on a worker thread; what it answers then runs on this window's thread and shows
  // its outcome. The window is busy from the start of the work to the end of what it answers, or
  // until the job is dropped; a quiet job leaves its widgets and the focus alone. The job's
  // progress, if any, ends with it. The work is asked to stop (its StopRequest) once the job is
  // cancelled or dropped, or the window closes.
  using Job = std::function<std::function<void()>(const StopRequest& stop)>;
  void run_job(Job work, JobProgress* progress = nullptr, bool quiet = false);
  // The progress of a reading, which Cancel drops.
  JobProgress* reading_progress(const QString& path, const QString& title);
  // Asks the running job's work to stop; what it answers still shows.
  void stop_job();
  // Forgets the running job: the window is idle and unchanged at once, and what the job answers
  // when its work ends is thrown away.
  void drop_job();
  void end_job();

  std::unique_ptr<Dialogs> dialogs_;
  ProgramActions actions_;
  PreferencesManager prefs_;
  ExportOptions options_;
  std::optional<ScriptSession> session_;
  // What the exports into folders that the user chose wrote, so that no other script's export
  // replaces their files. Replaced whole, never changed, as a worker may still read it.
  std::shared_ptr<const EarlierExports> chosen_folder_exports_ = std::make_shared<EarlierExports>();
  QString executable_folder_;
  bool busy_ = false;
  // The running job; a dropped job's watcher is no longer it.
  QObject* job_ = nullptr;
  bool job_quiet_ = false;
  QPointer<JobProgress> job_progress_;
  std::shared_ptr<std::atomic<bool>> job_stop_;
  // Where the focus was when a job disabled the widgets, and where that put it.
  QPointer<QWidget> focus_before_job_, focus_during_job_;

  QLineEdit* script_field_ = nullptr;
  std::vector<QCheckBox*> numbering_boxes_;  // the options that auto-numbering has no use for
  AnalysisSection* analysis_ = nullptr;
  QPushButton* export_chosen_button_ = nullptr;
  QLabel* status_bar_ = nullptr;
  std::vector<QWidget*> job_widgets_;  // disabled while a job runs, with the actions below
  std::vector<QAction*> job_actions_;
  QPointer<PreferencesDialog> preferences_;
  bool frame_checked_ = false;  // whether the window fits with the frame the system gave it
  QFileSystemWatcher* watcher_ = nullptr;
  QTimer reread_timer_;
};

// A failure as error boxes tell it after their lead-in. A failure of the scene engine names the
// file that it concerns once, before its reason.
QString failure_text(const std::exception& failure);

// The text of the box shown when the preference folder cannot be created at start-up.
QString preference_folder_failure_text(const std::filesystem::filesystem_error& failure);

}  // namespace tavrin
