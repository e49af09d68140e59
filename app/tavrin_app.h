#pragma once

#include <QCoreApplication>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/dialogs.h"
#include "app/menus.h"
#include "app/observable_text.h"
#include "app/preferences_dialog.h"
#include "engine/analysis.h"
#include "prefs/preferences_manager.h"

class QAction;
class QCheckBox;
class QDialog;
class QLineEdit;
class QMainWindow;
class QMenu;
class QMenuBar;
class QWidget;

namespace tavrin {

class SceneList;

// The application: it builds its widgets into the main window it is given, holds the
// application state for the life of that window, and has one operation per command.
class TavrinApp {
 public:
  // Builds the window completely. Throws std::filesystem::filesystem_error when the preference
  // folder cannot be created. Message boxes and the file-open dialog go through `dialogs`; without
  // one they are modal Qt dialogs over the main window. `macos` chooses the menus.
  explicit TavrinApp(QMainWindow* root, std::unique_ptr<Dialogs> dialogs = nullptr,
                     bool macos = running_on_macos());
  TavrinApp(const TavrinApp&) = delete;
  TavrinApp& operator=(const TavrinApp&) = delete;

  // Main window
  void select_input_file();
  void open_script(const QString& path);  // a path chosen in the file-open dialog or dropped
  void analyze_script();
  void update_checkbox_states();

  // Scene list and search
  void on_search_changed();
  void on_ignore_omitted_changed();
  void clear_search();
  void update_analysis_info();
  void update_selection_commands();  // enabled while the scene list has a selected row

  // Scene preview: a window with the text of the scene list's current row.
  void preview_scene();

  // Export command: every scene, or those of the selected rows.
  void process_script();
  void process_selected_scenes();
  // "Export Sides...": the pages of the selected rows' scenes of a PDF script, into one PDF.
  void export_sides();

  // Preferences dialog
  void show_preferences();
  void close_preferences();

  // About box
  void show_about();

  // Makes the program-wide shortcuts work in a window that blocks the main window while open.
  void share_program_shortcuts(QWidget* window) const;

  // Application state, in the order of its creation.
  QMainWindow* root;
  std::unique_ptr<Dialogs> dialogs;
  QString input_file;
  std::vector<AnalysisRow> all_tree_items;
  ObservableText search_var;
  ObservableText analysis_info{QStringLiteral("No script loaded")};
  ObservableText analysis_warnings;  // the last analysis's warnings, shown beside the info line
  bool has_explicit_numbers = true;
  int ignore_omitted = 0;
  int bundle_multipart = 0;
  int bundle_lettered = 0;
  int group_folders = 0;
  // Whether an export of a PDF script writes the PDF of each file's pages beside it; its start
  // value comes from the preferences, and only the preferences dialog changes it.
  int pdf_files = 0;
  bool input_is_pdf = false;  // as the last analysis found the script
  std::unique_ptr<PreferencesManager> prefs_manager;
  ObservableText status_var;

  // Widgets kept by setup_ui and _create_analysis_frame.
  QLineEdit* input_entry = nullptr;
  QCheckBox* ignore_omitted_check = nullptr;
  QCheckBox* bundle_multipart_check = nullptr;
  QCheckBox* bundle_lettered_check = nullptr;
  SceneList* analysis_tree = nullptr;
  // The entries that export the selected rows, enabled only while a row is selected: the scene
  // list's context menu's and, on macOS, the menu "File"'s.
  QList<QAction*> export_selected_actions;
  // The context menu's "Export Sides...", enabled while a row of a PDF script is selected.
  QAction* export_sides_entry = nullptr;

  // The preferences dialog while it is open.
  QPointer<PreferencesDialog> prefs_window;

  // Where the about box looks for the bundle and the icon: the folder of the program's own
  // executable unless a test points elsewhere.
  QString executable_folder = QCoreApplication::applicationDirPath();

 private:
  void setup_menu_bar();
  void load_start_options();
  void setup_ui();
  QWidget* create_import_frame();
  QWidget* create_export_options_frame();
  QWidget* create_button_row();
  void _create_analysis_frame(QWidget* parent);
  void setup_scene_list_commands();
  void show_scene_list_menu(QPoint position);
  void export_scenes(std::vector<std::string> chosen_rows);
  bool ready_to_export();          // tells the user what is missing otherwise
  bool pdf_options_apply() const;  // while no script or a PDF script is loaded
  std::vector<std::string> selected_rows() const;
  void show_output_folder(const std::filesystem::path& output_folder);
  void show_error(const QString& text);
  void show_failure(const QString& description);  // of a command that reads the script anew

  const bool macos;
  ProgramActions program_actions{};
  QMenu* scene_list_menu = nullptr;
  QAction* preview_scene_entry = nullptr;
};

// The text of the box shown when the preference folder cannot be created at start-up.
QString preference_folder_failure_text(const std::filesystem::filesystem_error& failure);

}  // namespace tavrin
