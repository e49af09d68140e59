#include "app/scene_list.h"

#include <QHeaderView>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace tavrin {

namespace {

struct ColumnSpec {
  const char* heading;
  int starting_width;
};

constexpr std::array<ColumnSpec, 4> columns{{
    {"Scene#", 5},
    {"I/E", 30},
    {"Location", 400},
    {"Parts", 250},
}};

constexpr int requested_rows = 8;
const QColor omitted_text_colour("#999999");

}  // namespace

SceneList::SceneList(QWidget* parent) : QTreeWidget(parent) {
  setColumnCount(static_cast<int>(columns.size()));
  QStringList headings;
  for (const auto& column : columns) {
    headings << QString::fromLatin1(column.heading);
  }
  setHeaderLabels(headings);
  setRootIsDecorated(false);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setUniformRowHeights(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  header()->setStretchLastSection(false);
  header()->setSectionResizeMode(QHeaderView::Interactive);
  header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  header()->setSectionsMovable(false);
  for (int i = 0; i < columnCount(); ++i) {
    setColumnWidth(i, columns[static_cast<std::size_t>(i)].starting_width);
  }
}

void SceneList::add_row(const AnalysisRow& row, bool tagged_omitted) {
  auto* item = new QTreeWidgetItem(
      QStringList{QString::fromStdString(row.scene_number), QString::fromStdString(row.int_ext),
                  QString::fromStdString(row.location), QString::fromStdString(row.parts)});
  if (tagged_omitted) {
    for (int i = 0; i < columnCount(); ++i) {
      item->setForeground(i, omitted_text_colour);
    }
  }
  addTopLevelItem(item);
}

QSize SceneList::sizeHint() const {
  const int row_height = fontMetrics().height() + 4;
  const int height = header()->sizeHint().height() + requested_rows * row_height + 2 * frameWidth();
  return {QTreeWidget::sizeHint().width(), height};
}

// Read range by range: asking each row whether it is selected looks through every range, which
// costs seconds once thousands of rows stand apart.
QStringList SceneList::selected_keys() const {
  std::vector<int> rows;
  for (const QItemSelectionRange& range : selectionModel()->selection()) {
    for (int row = range.top(); row <= range.bottom(); ++row) {
      rows.push_back(row);
    }
  }
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  QStringList keys;
  for (const int row : rows) {
    keys << topLevelItem(row)->text(scene_num);
  }
  return keys;
}

SceneList::KeyedSelection SceneList::keyed_selection() const {
  const QStringList keys = selected_keys();
  const QTreeWidgetItem* current = currentItem();
  return {QSet<QString>(keys.begin(), keys.end()),
          current != nullptr ? current->text(scene_num) : QString()};
}

// Selected rows are gathered into runs of neighbours, so that a long selection stays a few ranges
// however many rows it holds.
void SceneList::restore_selection(const KeyedSelection& kept) {
  QItemSelection selection;
  const int count = topLevelItemCount();
  int run_start = -1;
  for (int row = 0; row <= count; ++row) {
    QTreeWidgetItem* item = row < count ? topLevelItem(row) : nullptr;
    const bool selected = item != nullptr && kept.selected.contains(item->text(scene_num));
    if (selected && run_start < 0) {
      run_start = row;
    } else if (!selected && run_start >= 0) {
      selection.select(model()->index(run_start, 0), model()->index(row - 1, columnCount() - 1));
      run_start = -1;
    }
    if (item != nullptr && item->text(scene_num) == kept.current) {
      setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
    }
  }
  selectionModel()->select(selection, QItemSelectionModel::Select);
}

void SceneList::resizeEvent(QResizeEvent* event) {
  QTreeWidget::resizeEvent(event);
  share_spare_width();
}

void SceneList::share_spare_width() {
  const int count = columnCount();
  int spare = viewport()->width();
  for (int i = 0; i < count; ++i) {
    spare -= columnWidth(i);
  }
  // Shrinking stops at the starting widths; what is left over is cut off at the right edge.
  const int even_share = spare / count;
  const int remainder = spare % count;  // has the sign of spare
  for (int i = 0; i < count; ++i) {
    const int share = even_share + (i < std::abs(remainder) ? (remainder > 0 ? 1 : -1) : 0);
    const int minimum = columns[static_cast<std::size_t>(i)].starting_width;
    setColumnWidth(i, std::max(minimum, columnWidth(i) + share));
  }
}

}  // namespace tavrin
