#include "tests/app/app_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "app/scene_list.h"

namespace tavrin::testing {

void ScriptedDialogs::show_message(MessageKind kind, const QString& title, const QString& text) {
  show_message_over(nullptr, kind, title, text);
}

void ScriptedDialogs::show_message_over(QWidget* parent, MessageKind kind, const QString& title,
                                        const QString& text) {
  shown.push_back({kind, title, text, read_status ? read_status() : QString(), parent, {}});
}

bool ScriptedDialogs::show_message_offering(MessageKind kind, const QString& title,
                                            const QString& text, const QString& button) {
  show_message(kind, title, text);
  shown.back().offered_button = button;
  return choose_offered_button;
}

bool ScriptedDialogs::open_folder(const QString& path) {
  opened_folders << path;
  return folders_open;
}

QString ScriptedDialogs::choose_file_to_open(const QString& title, const QString& filters) {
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
  return choose_file_to_open(title, filters);
}

AppTest::AppTest() {
  EXPECT_TRUE(home_.isValid());
  qputenv("HOME", QFile::encodeName(home_.path()));
}

void AppTest::write_preferences(const QByteArray& content) const {
  const QString folder = home_.filePath(QStringLiteral("Library/Application Support/Tavrin"));
  ASSERT_TRUE(QDir().mkpath(folder));
  QFile file(folder + QStringLiteral("/preferences.json"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(content);
}

void AppTest::start_app(bool macos) {
  app_.reset();
  root_ = std::make_unique<QMainWindow>();
  auto dialogs = std::make_unique<ScriptedDialogs>();
  dialogs_ = dialogs.get();
  app_ = std::make_unique<TavrinApp>(root_.get(), std::move(dialogs), macos);
  dialogs_->read_status = [this] { return status_text(); };
}

QString AppTest::write_file(const QString& name, const QByteArray& content) const {
  const QString path = home_.filePath(name);
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(content);
  return path;
}

void AppTest::choose_script(const QString& path) {
  dialogs_->file_answers.push_back(path);
  click(QStringLiteral("Browse..."));
}

void AppTest::type_search(const QString& text) {
  QLineEdit* entry = search_entry();
  entry->selectAll();
  QTest::keyClick(entry, Qt::Key_Backspace);
  for (const QChar character : text) {
    QTest::sendKeyEvent(QTest::Click, entry, Qt::Key_unknown, QString(character), Qt::NoModifier);
  }
  ASSERT_EQ(entry->text(), text);
}

void AppTest::click(const QString& button_text) {
  button(button_text)->click();
}

std::vector<bool> option_states(const std::function<QCheckBox*(const QString&)>& find,
                                bool (QCheckBox::*state)() const) {
  std::vector<bool> states;
  for (const QString& label : option_labels) {
    states.push_back((find(label)->*state)());
  }
  return states;
}

void AppTest::click_check_box(const QString& label) {
  check_box(label)->click();
}

QAbstractButton* AppTest::button(const QString& text) const {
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

QString AppTest::status_text() const {
  return root_->findChild<QLabel*>(QStringLiteral("status_bar"))->text();
}

QString AppTest::info_text() const {
  return root_->findChild<QLabel*>(QStringLiteral("info_line"))->text();
}

QStringList AppTest::shown_scene_numbers() const {
  QStringList numbers;
  const SceneList* list = app_->analysis_tree;
  for (int i = 0; i < list->topLevelItemCount(); ++i) {
    numbers << list->topLevelItem(i)->text(SceneList::scene_num);
  }
  return numbers;
}

QStringList AppTest::grey_scene_numbers() const {
  QStringList numbers;
  const SceneList* list = app_->analysis_tree;
  for (int i = 0; i < list->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = list->topLevelItem(i);
    if (item->foreground(SceneList::location).color() == QColor("#999999")) {
      numbers << item->text(SceneList::scene_num);
    }
  }
  return numbers;
}

void AppTest::show_main_window() {
  root_->show();
  root_->activateWindow();
  ASSERT_TRUE(becomes_active(root_.get()));
}

QTreeWidgetItem* AppTest::scene_row(const QString& key) const {
  const QList<QTreeWidgetItem*> rows =
      app_->analysis_tree->findItems(key, Qt::MatchExactly, SceneList::scene_num);
  EXPECT_EQ(rows.size(), 1) << "rows " << key.toStdString();
  return rows.value(0);
}

namespace {

QPoint centre_of(const QTreeWidget* list, QTreeWidgetItem* row) {
  return list->visualItemRect(row).center();
}

}  // namespace

void AppTest::click_row(const QString& key, Qt::KeyboardModifiers modifiers) {
  SceneList* list = app_->analysis_tree;
  QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, centre_of(list, scene_row(key)));
}

void AppTest::double_click_row(const QString& key) {
  SceneList* list = app_->analysis_tree;
  // As the window system delivers a double click: a click, then a second press as double click.
  const QPoint centre = centre_of(list, scene_row(key));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
  QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, centre);
}

QStringList AppTest::selected_scene_numbers() const {
  QStringList numbers;
  const SceneList* list = app_->analysis_tree;
  for (int i = 0; i < list->topLevelItemCount(); ++i) {
    if (list->topLevelItem(i)->isSelected()) {
      numbers << list->topLevelItem(i)->text(SceneList::scene_num);
    }
  }
  return numbers;
}

QMenu* AppTest::open_scene_list_menu(const QString& key) {
  SceneList* list = app_->analysis_tree;
  QWidget* viewport = list->viewport();
  const QPoint position = key.isEmpty() ? QPoint(viewport->width() / 2, viewport->height() - 2)
                                        : centre_of(list, scene_row(key));
  QTest::mouseClick(viewport, Qt::RightButton, {}, position);
  QContextMenuEvent event(QContextMenuEvent::Mouse, position, viewport->mapToGlobal(position));
  QApplication::sendEvent(viewport, &event);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  EXPECT_NE(menu, nullptr);
  return menu;
}

bool AppTest::becomes_active(QWidget* window) {
  return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
}

const ShownMessage& AppTest::only_message() const {
  EXPECT_EQ(dialogs_->shown.size(), 1u);
  return dialogs_->shown.back();
}

}  // namespace tavrin::testing
