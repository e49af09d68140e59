// The Analysis section of the main window: the scene list, its live search and the info line.
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>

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

}  // namespace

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
  column->addLayout(padded(analysis_tree, {5, 5, 5, 5}), 1);
  column->addLayout(padded(create_info_line(analysis_info), {5, 5, 5, 0}, Qt::AlignLeft));

  static_cast<QBoxLayout*>(parent->layout())->addLayout(padded(section, {0, 5, 0, 5}), 1);
  QObject::connect(&search_var, &ObservableText::written, root, [this] { on_search_changed(); });
}

void TavrinApp::on_search_changed() {
  if (analysis_tree == nullptr) {
    return;
  }
  const QString search = lower_case(search_var.text());
  analysis_tree->clear();
  for (const auto& row : all_tree_items) {
    if (row_matches(row, search)) {
      analysis_tree->add_row(row, row.omitted && ignore_omitted != 0);
    }
  }
  update_analysis_info();
}

void TavrinApp::on_ignore_omitted_changed() {
  on_search_changed();
}

void TavrinApp::clear_search() {
  search_var.set(QString());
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
