#pragma once

#include <gtest/gtest.h>

#include <QModelIndex>
#include <QSemaphore>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/dialogs.h"
#include "app/main_window.h"

class QAbstractButton;
class QLineEdit;
class QCheckBox;
class QDialog;
class QMenu;
class QTreeView;

namespace tavrin::testing {

// The labels of the four export option boxes, in their order.
inline const QStringList option_labels{"Ignore omitted scenes", "Bundle multi-part scenes",
                                       "Bundle lettered scenes", "Group into folders of 10 scenes"};

// One state (ticked, enabled) of each option box in that order; find gives the box of a label.
std::vector<bool> option_states(const std::function<QCheckBox*(const QString&)>& find,
                                bool (QCheckBox::*state)() const);

struct ShownMessage {
  MessageKind kind;
  QString title;
  QString text;
  QString status_while_open;  // the status bar's text while the box was open
  QWidget* parent;            // null for the main window
  QString offered_button;     // the button beside "OK", if any
};

// Answers the file-open dialog from a queue (an empty queue cancels) and the folder dialog from
// another (an empty queue takes the suggested folder), records every message box instead of
// showing it, answering an offered button as told, and records the folders opened.
class ScriptedDialogs : public Dialogs {
 public:
  void show_message(MessageKind kind, const QString& title, const QString& text) override;
  void show_message_over(QWidget* parent, MessageKind kind, const QString& title,
                         const QString& text) override;
  bool show_message_offering(MessageKind kind, const QString& title, const QString& text,
                             const QString& button) override;
  bool open_folder(const QString& path) override;
  QString choose_file_to_open(const QString& title, const QString& folder,
                              const QString& filters) override;
  // Answers from the same queue, and keeps what the dialog was given.
  QString choose_file_to_save(const QString& title, const QString& suggested,
                              const QString& filters) override;
  QString choose_folder(const QString& title, const QString& suggested) override;
  // Keeps what the sides dialog was given, and answers from its queue: settings to accept, or
  // none to cancel; an empty queue accepts the settings as they came.
  bool edit_sides_settings(SidesSettings& settings, const QStringList& characters) override;

  std::deque<QString> file_answers;
  std::deque<QString> folder_answers;
  std::deque<std::optional<SidesSettings>> sides_answers;
  std::vector<SidesSettings> sides_dialog_settings;
  QStringList sides_dialog_characters;
  QString folder_dialog_suggestion;
  QString save_dialog_suggestion;
  QString file_dialog_title;
  QString file_dialog_folder;
  QString file_dialog_filters;
  std::vector<ShownMessage> shown;
  std::function<QString()> read_status;
  bool choose_offered_button = false;
  QStringList opened_folders;
  bool folders_open = true;  // whether the system finds a program to open a folder

 private:
  QString answer_file(const QString& title, const QString& filters);
};

// Keeps every worker of the program's thread pool busy until released, so that a job started
// meanwhile waits: a reading or an export that takes as long as a test needs.
class HeldWorkers {
 public:
  HeldWorkers();
  ~HeldWorkers() { release(); }
  HeldWorkers(const HeldWorkers&) = delete;
  HeldWorkers& operator=(const HeldWorkers&) = delete;

  // Lets the workers go; with wait, also waits until every job has run.
  void release(bool wait = true);

 private:
  int count_;
  QSemaphore held_, release_;
};

// A main window under a home folder of its own, driven through its widgets, found by their object
// names, as a user would. Commands that start a reading or an export return once it has ended.
class AppTest : public ::testing::Test {
 protected:
  AppTest();

  // Writes the preferences file that the next start_app reads.
  void write_preferences(const QByteArray& content) const;
  void start_app(bool macos = running_on_macos());  // on a new main window each time
  // The same with the program's own modal message boxes and file dialogs, which a test answers
  // while they are open.
  void start_app_with_modal_dialogs();
  // Waits until no reading or export runs and its outcome is shown.
  void settle() const;

  QString write_file(const QString& name, const QByteArray& content) const;
  void choose_script(const QString& path);  // through "Browse..." and the file-open dialog
  void type_search(const QString& text);    // replaces the search entry's text, key by key
  void click(const QString& button_text);   // and settles
  void click_check_box(const QString& label);
  // Opens the script as a dropped file would, and settles.
  void open_script(const QString& path);
  // The preferences dialog while it is open, else null; closing it.
  QDialog* preferences_dialog() const;
  void close_preferences();
  // Types the path into the script field and presses Return.
  void type_script_path(const QString& path);

  QAbstractButton* button(const QString& text) const;
  QCheckBox* check_box(const QString& label) const;
  QLineEdit* search_entry() const;
  QLineEdit* script_field() const;
  QTreeView* scene_list() const;
  QString status_text() const;  // as the status bar shows it
  QString info_text() const;    // as the info line shows it
  QStringList shown_scene_numbers() const;
  QStringList grey_scene_numbers() const;
  const ShownMessage& only_message() const;

  // Shows the main window and makes it the active one, as it is once the program runs.
  void show_main_window();
  // The scene list's shown row whose scene number is the key, and mouse clicks on it in the list.
  QModelIndex scene_row(const QString& key) const;
  void click_row(const QString& key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  void double_click_row(const QString& key);   // and settles
  QStringList selected_scene_numbers() const;  // in list order
  // Right-clicks the row, or with an empty key the list's empty space below the rows, and answers
  // the context menu that opens. The window must be shown.
  QMenu* open_scene_list_menu(const QString& key);
  // Chooses the menu's entry with the keyboard: Qt 6.8's menus let a synthesised click on an
  // entry close the menu without triggering the entry, which a real mouse's click triggers.
  static void choose_menu_entry(QMenu* menu, QAction* entry);

  // Waits until the progress box of that name shows, and answers it; null when it never showed.
  QDialog* shown_progress(const QString& name) const;
  static void press_cancel(QDialog* progress);

  // Waits until the window is the program's active one. Qt's own wait counts a dialog as active
  // while its main window is.
  static bool becomes_active(QWidget* window);

  QTemporaryDir home_;
  std::unique_ptr<MainWindow> root_;
  ScriptedDialogs* dialogs_ = nullptr;
};

}  // namespace tavrin::testing
