// The Analysis section of the main window: the scene list with its commands, its live search and
// the info line.
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>

#include "app/scene_list.h"
#include "app/scene_search.h"
#include "app/tavrin_app.h"
#include "app/widget_layout.h"

namespace tavrin {

namespace {

QLabel* create_info_line(ObservableText& text) {
  auto* info_line = new QLabel;
  info_line->setObjectName(QStringLiteral("info_line"));
  info_line->setStyleSheet(QStringLiteral(R"(font: 9pt "Arial"; color: #666666;)"));
  bind_label(info_line, text);
  return info_line;
}

// Beside the info line: what the analysis found amiss with the headings, empty when nothing.
QLabel* create_warning_line(ObservableText& text) {
  auto* warning_line = new QLabel;
  warning_line->setObjectName(QStringLiteral("analysis_warnings"));
  warning_line->setStyleSheet(QStringLiteral(R"(font: 9pt "Arial"; color: #a04000;)"));
  warning_line->setWordWrap(true);
  bind_label(warning_line, text);
  return warning_line;
}

}  // namespace

// Double-click or Return previews the current row; the context menu offers the preview and the
// export of the selected rows. The menu is built once: one built per request and deleted on
// closing would go while its entry's command still runs.
void TavrinApp::setup_scene_list_commands() {
  QObject::connect(analysis_tree, &QTreeWidget::itemDoubleClicked, root,
                   [this] { preview_scene(); });
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
    auto* shortcut = new QShortcut(QKeySequence(key), analysis_tree);
    shortcut->setContext(Qt::WidgetShortcut);
    QObject::connect(shortcut, &QShortcut::activated, root, [this] { preview_scene(); });
  }
  scene_list_menu = new QMenu(analysis_tree);
  preview_scene_entry = scene_list_menu->addAction(QStringLiteral("Preview Scene"), root,
                                                   [this] { preview_scene(); });
  export_selected_actions.append(scene_list_menu->addAction(
      QStringLiteral("Export Selected Scenes"), root, [this] { process_selected_scenes(); }));
  export_sides_entry = scene_list_menu->addAction(QStringLiteral("Export Sides..."), root,
                                                  [this] { export_sides(); });
  analysis_tree->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(analysis_tree, &QWidget::customContextMenuRequested, root,
                   [this](QPoint position) { show_scene_list_menu(position); });
  QObject::connect(analysis_tree, &QTreeWidget::itemSelectionChanged, root,
                   [this] { update_selection_commands(); });
}

// The row under the pointer becomes the current one, as a right click has already made it, so
// that "Preview Scene" shows that row.
void TavrinApp::show_scene_list_menu(QPoint position) {
  QTreeWidgetItem* row = analysis_tree->itemAt(position);
  if (row != nullptr) {
    analysis_tree->setCurrentItem(row, 0, QItemSelectionModel::NoUpdate);
  }
  preview_scene_entry->setEnabled(row != nullptr);
  scene_list_menu->popup(analysis_tree->viewport()->mapToGlobal(position));
}

void TavrinApp::_create_analysis_frame(QWidget* parent) {
  auto* section = new QGroupBox(QStringLiteral("Analysis"));
  auto* column = inner_layout<QVBoxLayout>(section, frame_inner_margin);

  auto* search_entry = new QLineEdit;
  search_entry->setObjectName(QStringLiteral("search_entry"));
  search_entry->setAcceptDrops(false);  // a file dropped here opens it, like one dropped elsewhere
  bind_entry(search_entry, search_var);
  auto* clear_button = new QPushButton(QStringLiteral("Clear"));
  QObject::connect(clear_button, &QPushButton::clicked, root, [this] { clear_search(); });
  auto* search_row = new QHBoxLayout;
  search_row->setContentsMargins(0, 0, 0, 5);
  search_row->setSpacing(0);
  search_row->addLayout(padded(new QLabel(QStringLiteral("Search:")), {0, 0, 5, 0}));
  search_row->addWidget(search_entry, 1);
  search_row->addLayout(padded(clear_button, {5, 0, 0, 0}));
  column->addLayout(search_row);

  analysis_tree = new SceneList;
  setup_scene_list_commands();
  update_selection_commands();
  column->addLayout(padded(analysis_tree, {5, 5, 5, 5}), 1);
  auto* info_row = new QHBoxLayout;
  info_row->setSpacing(0);
  info_row->addLayout(padded(create_info_line(analysis_info), {5, 5, 5, 0}, Qt::AlignLeft));
  info_row->addLayout(padded(create_warning_line(analysis_warnings), {5, 5, 5, 0}), 1);
  column->addLayout(info_row);

  static_cast<QBoxLayout*>(parent->layout())->addLayout(padded(section, {0, 5, 0, 5}), 1);
  QObject::connect(&search_var, &ObservableText::written, root, [this] { on_search_changed(); });
}

void TavrinApp::on_search_changed() {
  if (analysis_tree == nullptr) {
    return;
  }
  const QString search = lower_case(search_var.text());
  // Rows that the user picked and that stay shown stay picked.
  const SceneList::KeyedSelection picked = analysis_tree->keyed_selection();
  analysis_tree->clear();
  for (const auto& row : all_tree_items) {
    if (row_matches(row, search)) {
      analysis_tree->add_row(row, row.omitted && ignore_omitted != 0);
    }
  }
  analysis_tree->restore_selection(picked);
  update_analysis_info();
}

void TavrinApp::on_ignore_omitted_changed() {
  on_search_changed();
}

void TavrinApp::clear_search() {
  search_var.set(QString());
}

void TavrinApp::update_selection_commands() {
  if (analysis_tree == nullptr) {
    return;
  }
  const bool any_selected = analysis_tree->selectionModel()->hasSelection();
  for (QAction* action : export_selected_actions) {
    action->setEnabled(any_selected);
  }
  export_sides_entry->setEnabled(any_selected && input_is_pdf);
}

void TavrinApp::update_analysis_info() {
  if (analysis_tree == nullptr) {
    return;
  }
  if (input_file.isEmpty()) {
    analysis_info.set(QStringLiteral("No script loaded"));
    return;
  }
  analysis_info.set(QString::fromStdString(
      analysis_info_text(static_cast<std::size_t>(analysis_tree->topLevelItemCount()),
                         all_tree_items.size(), has_explicit_numbers)));
}

}  // namespace tavrin
