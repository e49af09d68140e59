#include "app/scene_list.h"

#include <QHeaderView>

#include <array>
#include <cstdlib>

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
