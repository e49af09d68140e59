#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <filesystem>
#include <memory>
#include <vector>

#include "app/dialogs.h"
#include "app/menus.h"
#include "app/script_controller.h"
#include "prefs/preferences_manager.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tavrin {

class AnalysisSection;
class PreferencesDialog;

// The main window: the script field, the export options, the Analysis section, the buttons and the
// status bar, and the wiring of the program's commands to the script controller, which holds the
// loaded script's session and runs every command on it. While a reading or an export runs the
// window shows that it is busy, disabling what the job would disturb, unless the job is a quiet
// reading of a script changed on disk, which leaves the window as it is.
class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  // Throws std::filesystem::filesystem_error when the preference folder cannot be created.
  // Message boxes and file dialogs go through `dialogs`; without one they are modal Qt dialogs.
  explicit MainWindow(std::unique_ptr<Dialogs> dialogs = nullptr, bool macos = running_on_macos());
  ~MainWindow() override;

  // Whether a reading or an export runs.
  bool busy() const { return script_->jobs().busy(); }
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
  void export_breakdown();
  void compare_with();  // an older draft that the user chooses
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
  void connect_script();
  // Shows the loaded script's path in the script field; with keep_typing, not over a path that
  // the user is typing there.
  void restore_script_field(bool keep_typing = false);
  void connect_actions();
  void give_tool_tips();
  void update_choice_commands();
  void show_changes();
  void show_session(bool keep_choice, bool quiet);
  // Sizes and places the window in its screen's available area (fitted_frame), its frame as the
  // window system tells it or, before it is shown, as a title bar would make it.
  void fit_to_screen();
  QMargins frame_margins() const;
  void check_frame();
  void set_status(const QString& text);
  void set_busy(bool busy, bool quiet);
  void update_option_boxes();
  void update_title();

  std::unique_ptr<Dialogs> dialogs_;
  ProgramActions actions_;
  PreferencesManager prefs_;
  ExportOptions options_;
  ScriptController* script_ = nullptr;
  QString executable_folder_;
  // Where the focus was when a job disabled the widgets, and where that put it.
  QPointer<QWidget> focus_before_job_, focus_during_job_;

  QLineEdit* script_field_ = nullptr;
  std::vector<QCheckBox*> numbering_boxes_;  // the options that auto-numbering has no use for
  AnalysisSection* analysis_ = nullptr;
  QPushButton* export_chosen_button_ = nullptr;
  QPushButton* export_sides_button_ = nullptr;
  QLabel* status_bar_ = nullptr;
  std::vector<QWidget*> job_widgets_;  // disabled while a job runs, with the actions below
  std::vector<QAction*> job_actions_;
  QPointer<PreferencesDialog> preferences_;
  bool frame_checked_ = false;  // whether the window fits with the frame the system gave it
};

// The text of the box shown when the preference folder cannot be created at start-up.
QString preference_folder_failure_text(const std::filesystem::filesystem_error& failure);

}  // namespace tavrin
