/*
 * Drives a real main window from tests and records what it tells the user. ScriptedDialogs takes
 * the place of the blocking dialogs and answers from queues, so a test pushes its answers before
 * the action that asks for them. A test starts a window first, because the widget helpers all
 * search below root_. The window owns the dialogs; dialogs_ only points into it and changes with
 * each start. Helpers that start background work end in settle, so the test can read the outcome
 * as soon as they return.
 */
#include "tests/app/app_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QThreadPool>
#include <QTreeView>

#include "app/scene_table_model.h"

namespace tavrin::testing {

void ScriptedDialogs::show_message(MessageKind kind, const QString& title, const QString& text) {
  show_message_over(nullptr, kind, title, text);
}

void ScriptedDialogs::show_message_over(QWidget* parent, MessageKind kind, const QString& title,
                                        const QString& text) {
  // The status is read as the message arrives, so the entry keeps what the bar said at that
  // moment, even if the window changes it right after. Without read_status it stays empty.
  shown.push_back({kind, title, text, read_status ? read_status() : QString(), parent, {}});
}

bool ScriptedDialogs::show_message_offering(MessageKind kind, const QString& title,
                                            const QString& text, const QString& button) {
  show_message(kind, title, text);
  // show_message has just appended the entry, so back() is this message.
  shown.back().offered_button = button;
  return choose_offered_button;
}

bool ScriptedDialogs::open_folder(const QString& path) {
  opened_folders << path;
  return folders_open;
}

QString ScriptedDialogs::choose_file_to_open(const QString& title, const QString& folder,
                                             const QString& filters) {
  file_dialog_folder = folder;
  return answer_file(title, filters);
}

// Open and save dialogs share this queue, so answers must be pushed in the order the dialogs will
// come up. Title and filters are kept before the queue is looked at, so a cancelled dialog leaves
// its record too.
QString ScriptedDialogs::answer_file(const QString& title, const QString& filters) {
  file_dialog_title = title;
  file_dialog_filters = filters;
  if (file_answers.empty()) {
    return {};
  }
  QString answer = file_answers.front();
  file_answers.pop_front();
  return answer;
}

QString ScriptedDialogs::choose_file_to_save(const QString& title, const QString& suggested,
                                             const QString& filters) {
  save_dialog_suggestion = suggested;
  return answer_file(title, filters);
}

bool ScriptedDialogs::edit_sides_settings(SidesSettings& settings, const QStringList& characters) {
  // Kept before an answer is assigned below, so the entry shows what the dialog was given and not
  // what it returned.
  sides_dialog_settings.push_back(settings);
  sides_dialog_characters = characters;
  if (sides_answers.empty()) {
    return true;
  }
  // An entry holding settings replaces the caller's and returns true; an entry holding none
  // returns false and leaves the caller's settings as they were.
  const std::optional<SidesSettings> answer = sides_answers.front();
  sides_answers.pop_front();
  if (answer) {
    settings = *answer;
  }
  return answer.has_value();
}

// To cancel, a test pushes an empty string, since an empty queue accepts the suggestion. The title
// goes into the same field as that of the file dialogs, so it holds whichever dialog came last.
QString ScriptedDialogs::choose_folder(const QString& title, const QString& suggested) {
  file_dialog_title = title;
  folder_dialog_suggestion = suggested;
  if (folder_answers.empty()) {
    return suggested;
  }
  QString answer = folder_answers.front();
  folder_answers.pop_front();
  return answer;
}

// Starts one blocking job for each thread the pool may run. With a maximum of 8, eight jobs each
// add a permit to held_ and then sleep on release_, leaving no thread for a ninth job.
HeldWorkers::HeldWorkers() : count_(QThreadPool::globalInstance()->maxThreadCount()) {
  for (int worker = 0; worker < count_; ++worker) {
    QThreadPool::globalInstance()->start([this] {
      held_.release();
      release_.acquire();
    });
  }
  // Returns only once all the jobs are running. Without this wait, a job the test starts next
  // might still find a free thread.
  held_.acquire(count_);
}

void HeldWorkers::release(bool wait) {
  release_.release(count_);
  // Makes a second call add no permits, as when the destructor follows an explicit release.
  count_ = 0;
  if (wait) {
    // The jobs use this object's semaphores, so the destructor's waiting call keeps those alive
    // until the last job has finished with them.
    QThreadPool::globalInstance()->waitForDone();
  }
}

AppTest::AppTest() {
  EXPECT_TRUE(home_.isValid());
  // Set before any window is made, so that a window looking up the home folder finds the temporary
  // one. The variable holds for the whole process until the next fixture replaces it.
  qputenv("HOME", QFile::encodeName(home_.path()));
}

void AppTest::write_preferences(const QByteArray& content) const {
  const QString folder = home_.filePath(QStringLiteral("Library/Application Support/Tavrin"));
  ASSERT_TRUE(QDir().mkpath(folder));
  // The file closes when the function returns, which puts the content on disk before a following
  // start_app.
  QFile file(folder + QStringLiteral("/preferences.json"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(content);
}

void AppTest::start_app(bool macos) {
  // The old window goes first, so two never exist together. Its dialogs go with it, which leaves
  // dialogs_ dangling until it is set again below.
  root_.reset();
  auto dialogs = std::make_unique<ScriptedDialogs>();
  dialogs_ = dialogs.get();
  root_ = std::make_unique<MainWindow>(std::move(dialogs), macos);
  // Set only after the window exists, because status_text searches root_. A message shown during
  // construction is therefore recorded with an empty status.
  dialogs_->read_status = [this] { return status_text(); };
}

void AppTest::start_app_with_modal_dialogs() {
  root_.reset();
  // No scripted dialogs exist in this mode, so helpers that use dialogs_, such as choose_script
  // and only_message, do not apply.
  dialogs_ = nullptr;
  root_ = std::make_unique<MainWindow>(nullptr, false);
}

void AppTest::settle() const {
  EXPECT_TRUE(QTest::qWaitFor([this] { return !root_->busy(); }, 20000));
  // Handles events still queued when the window stopped being busy, so that updates posted at the
  // end of a job reach the widgets.
  QCoreApplication::processEvents();
}

QString AppTest::write_file(const QString& name, const QByteArray& content) const {
  const QString path = home_.filePath(name);
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(content);
  return path;
}

void AppTest::choose_script(const QString& path) {
  // Queued before the click, because the dialog asks for its answer while the click is being
  // handled.
  dialogs_->file_answers.push_back(path);
  click(QStringLiteral("Browse..."));
}

void AppTest::open_script(const QString& path) {
  root_->open_script(path);
  settle();
}

QDialog* AppTest::preferences_dialog() const {
  // A dialog closed with deleteLater stays a child of the window until its deletion event is
  // handled. Delivering those events first keeps findChild from returning a dialog already closed.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return root_->findChild<QDialog*>(QStringLiteral("preferences_dialog"));
}

void AppTest::close_preferences() {
  if (QDialog* dialog = preferences_dialog()) {
    dialog->close();
  }
}

void AppTest::type_script_path(const QString& path) {
  QLineEdit* field = script_field();
  field->selectAll();
  QTest::keyClick(field, Qt::Key_Backspace);
  QTest::keyClicks(field, path);
  QTest::keyClick(field, Qt::Key_Return);
  settle();
}

void AppTest::type_search(const QString& text) {
  QLineEdit* entry = search_entry();
  entry->selectAll();
  QTest::keyClick(entry, Qt::Key_Backspace);
  for (const QChar character : text) {
    // Sends each character as text. QTest::keyClicks converts to Latin-1 on the way, which would
    // lose letters outside it.
    QTest::sendKeyEvent(QTest::Click, entry, Qt::Key_unknown, QString(character), Qt::NoModifier);
  }
  ASSERT_EQ(entry->text(), text);
}

void AppTest::click(const QString& button_text) {
  button(button_text)->click();
  settle();
}

std::vector<bool> option_states(const std::function<QCheckBox*(const QString&)>& find,
                                bool (QCheckBox::*state)() const) {
  std::vector<bool> states;
  for (const QString& label : option_labels) {
    states.push_back((find(label)->*state)());
  }
  return states;
}

// Does not settle, unlike click.
void AppTest::click_check_box(const QString& label) {
  check_box(label)->click();
}

QAbstractButton* AppTest::button(const QString& text) const {
  // Searches the whole tree below the window, child dialogs included; with two buttons of the same
  // text the first one found wins.
  for (auto* candidate : root_->findChildren<QPushButton*>()) {
    if (candidate->text() == text) {
      return candidate;
    }
  }
  ADD_FAILURE() << "no button " << text.toStdString();
  return nullptr;
}

QCheckBox* AppTest::check_box(const QString& label) const {
  for (auto* candidate : root_->findChildren<QCheckBox*>()) {
    if (candidate->text() == label) {
      return candidate;
    }
  }
  ADD_FAILURE() << "no check box " << label.toStdString();
  return nullptr;
}

QLineEdit* AppTest::search_entry() const {
  return root_->findChild<QLineEdit*>(QStringLiteral("search_entry"));
}

QLineEdit* AppTest::script_field() const {
  return root_->findChild<QLineEdit*>(QStringLiteral("script_field"));
}

QTreeView* AppTest::scene_list() const {
  return root_->findChild<QTreeView*>(QStringLiteral("scene_list"));
}

QString AppTest::status_text() const {
  return root_->findChild<QLabel*>(QStringLiteral("status_bar"))->text();
}

QString AppTest::info_text() const {
  return root_->findChild<QLabel*>(QStringLiteral("info_line"))->text();
}

QStringList AppTest::shown_scene_numbers() const {
  QStringList numbers;
  // Reads the model the view itself uses, so the numbers come in the order of its rows.
  const QAbstractItemModel* rows = scene_list()->model();
  for (int row = 0; row < rows->rowCount(); ++row) {
    numbers << rows->index(row, SceneTableModel::scene_num).data().toString();
  }
  return numbers;
}

QStringList AppTest::grey_scene_numbers() const {
  QStringList numbers;
  const QAbstractItemModel* rows = scene_list()->model();
  for (int row = 0; row < rows->rowCount(); ++row) {
    const QVariant colour = rows->index(row, SceneTableModel::location).data(Qt::ForegroundRole);
    // The colour is taken from the location cell while the number reported comes from the scene
    // number cell of the same row.
    if (colour.isValid() && colour.value<QColor>() == QColor("#999999")) {
      numbers << rows->index(row, SceneTableModel::scene_num).data().toString();
    }
  }
  return numbers;
}

void AppTest::show_main_window() {
  root_->show();
  root_->activateWindow();
  ASSERT_TRUE(becomes_active(root_.get()));
}

QModelIndex AppTest::scene_row(const QString& key) const {
  const QAbstractItemModel* rows = scene_list()->model();
  // Asks for all hits with -1, so a duplicate number fails the check below just as a missing one
  // does. The match is exact: "1" does not find "1A". With no hit the result is an invalid index.
  const QModelIndexList found = rows->match(rows->index(0, SceneTableModel::scene_num),
                                            Qt::DisplayRole, key, -1, Qt::MatchExactly);
  EXPECT_EQ(found.size(), 1) << "rows " << key.toStdString();
  return found.value(0);
}

namespace {

// The point is in viewport coordinates, which is why the mouse events go to the viewport and not
// to the list.
QPoint centre_of(const QTreeView* list, const QModelIndex& row) {
  return list->visualRect(row).center();
}

}  // namespace

void AppTest::click_row(const QString& key, Qt::KeyboardModifiers modifiers) {
  QTreeView* list = scene_list();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, centre_of(list, scene_row(key)));
}

void AppTest::double_click_row(const QString& key) {
  QTreeView* list = scene_list();
  // As the window system delivers a double click: a click, then a second press as double click.
  const QPoint centre = centre_of(list, scene_row(key));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
  QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, centre);
  settle();
}

QStringList AppTest::selected_scene_numbers() const {
  QStringList numbers;
  const QTreeView* list = scene_list();
  const QAbstractItemModel* rows = list->model();
  for (int row = 0; row < rows->rowCount(); ++row) {
    if (list->selectionModel()->isRowSelected(row)) {
      numbers << rows->index(row, SceneTableModel::scene_num).data().toString();
    }
  }
  return numbers;
}

QMenu* AppTest::open_scene_list_menu(const QString& key) {
  QTreeView* list = scene_list();
  QWidget* viewport = list->viewport();
  // Two pixels above the bottom edge: a viewport of 400 by 300 gives (200, 298). The rows must end
  // above that point for it to be empty space.
  const QPoint position = key.isEmpty() ? QPoint(viewport->width() / 2, viewport->height() - 2)
                                        : centre_of(list, scene_row(key));
  QTest::mouseClick(viewport, Qt::RightButton, {}, position);
  // A synthesised right click brings no context menu event with it, so one is sent by hand. The
  // menu has to open without blocking, or sendEvent would not return to let it be looked up.
  QContextMenuEvent event(QContextMenuEvent::Mouse, position, viewport->mapToGlobal(position));
  QApplication::sendEvent(viewport, &event);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  EXPECT_NE(menu, nullptr);
  return menu;
}

QDialog* AppTest::shown_progress(const QString& name) const {
  QDialog* progress = nullptr;
  const bool shown = QTest::qWaitFor(
      [&] {
        // Looked up anew at each poll, since the box may be created only while waiting. One that
        // exists but is still hidden does not count.
        progress = root_->findChild<QDialog*>(name);
        return progress != nullptr && progress->isVisible();
      },
      20000);
  return shown ? progress : nullptr;
}

void AppTest::press_cancel(QDialog* progress) {
  // Takes the first push button found, so it suits a box whose only button is the cancelling one.
  QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
}

void AppTest::choose_menu_entry(QMenu* menu, QAction* entry) {
  menu->setActiveAction(entry);
  QTest::keyClick(menu, Qt::Key_Return);
}

bool AppTest::becomes_active(QWidget* window) {
  return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
}

const ShownMessage& AppTest::only_message() const {
  EXPECT_EQ(dialogs_->shown.size(), 1u);
  // The reference points into the shown vector, so a further message may invalidate it; read it
  // before triggering another.
  return dialogs_->shown.back();
}

}  // namespace tavrin::testing
