/*
 * Turns analysis rows into display texts once and answers the view from those copies. Two
 * numberings run through the code: a row's place in the script, which indexes the parallel per-row
 * vectors, and its place among the shown rows, which the view uses; shown_ maps the second to the
 * first. New rows or a new search rebuild shown_ inside a model reset, while the grey switch only
 * asks for a repaint. Key lookups start from the script's rows, so they can tell a hidden row from
 * an unknown one.
 */
#include "app/scene_table_model.h"

#include <QColor>

#include <algorithm>

#include "app/engine_text.h"
#include "app/scene_search.h"

namespace tavrin {

namespace {

const QColor omitted_text_colour("#999999");

QString column_heading(int column) {
  switch (column) {
    case SceneTableModel::scene_num:
      return SceneTableModel::tr("Scene#");
    case SceneTableModel::int_ext:
      return SceneTableModel::tr("I/E");
    case SceneTableModel::location:
      return SceneTableModel::tr("Location");
    case SceneTableModel::pages:
      return SceneTableModel::tr("Pages");
    default:
      return SceneTableModel::tr("Parts");
  }
}

// Where the row starts, and what the mark before an estimated length means.
QVariant pages_tip(const SceneTableModel::Length& length, const QString& start_page) {
  const QString starts = SceneTableModel::tr("Starts on page %1").arg(start_page);
  // Both markers are filled in one call, so a percent sign in the page text is not taken for the
  // second one.
  return length.estimated ? SceneTableModel::tr(
                                "%1\n%2 marks a length estimated on standard pages: the script "
                                "comes without printed pages")
                                .arg(starts, text_of(kEstimatedMark))
                          : starts;
}

}  // namespace

SceneTableModel::SceneTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void SceneTableModel::set_rows(std::span<const AnalysisRow> rows,
                               std::span<const SceneFacts> facts) {
  // A reset makes views drop their selection and current index; a caller that wants them back has
  // to restore them by key.
  beginResetModel();
  texts_.clear();
  searchable_.clear();
  omitted_.clear();
  lengths_.clear();
  start_pages_.clear();
  row_of_key_.clear();
  texts_.reserve(rows.size());
  searchable_.reserve(rows.size());
  omitted_.reserve(rows.size());
  lengths_.reserve(rows.size());
  start_pages_.reserve(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const AnalysisRow& row = rows[i];
    // The order must follow Column, since data() picks a text by column number, and the first text
    // serves as the key. Needs a facts entry for each row.
    QStringList texts{text_of(row.scene_number), text_of(row.int_ext), text_of(row.location),
                      text_of(marked_pages(facts[i])), text_of(row.parts)};
    omitted_.push_back(row.omitted);
    lengths_.push_back({facts[i].eighths, has_estimated_length(facts[i])});
    start_pages_.push_back(text_of(facts[i].page));
    searchable_.push_back(searchable_text(row));
    // Has to precede the move below, which takes the texts away. With a repeated key the later row
    // replaces the earlier one here.
    row_of_key_.insert(texts.front(), static_cast<int>(i));
    texts_.push_back(std::move(texts));
  }
  // The search set earlier still applies to the new rows.
  refilter();
  endResetModel();
}

void SceneTableModel::set_search(const QString& search) {
  beginResetModel();
  lowered_search_ = lower_case(search);
  refilter();
  endResetModel();
}

void SceneTableModel::set_grey_omitted(bool grey) {
  grey_omitted_ = grey;
  // With no row shown the last index would be row -1, which is invalid.
  if (!shown_.empty()) {
    emit dataChanged(index(0, 0), index(rowCount() - 1, column_count - 1), {Qt::ForegroundRole});
  }
}

// Walks the rows in script order, so shown_ comes out ascending, which the binary search in
// shown_row_of needs.
void SceneTableModel::refilter() {
  shown_.clear();
  for (std::size_t i = 0; i < texts_.size(); ++i) {
    if (lowered_search_.isEmpty() || searchable_[i].contains(lowered_search_)) {
      shown_.push_back(static_cast<int>(i));
    }
  }
}

// The row must lie between 0 and shown_rows() - 1; it is not checked.
QString SceneTableModel::key_of(int shown_row) const {
  return texts_[static_cast<std::size_t>(shown_[static_cast<std::size_t>(shown_row)])].front();
}

int SceneTableModel::shown_row_of(const QString& key) const {
  const auto found = row_of_key_.constFind(key);
  if (found == row_of_key_.cend()) {
    return -1;
  }
  // With shown_ holding 0, 2, 5, a key of script row 2 gives 1; one of row 3 lands on 5, which
  // differs, so the answer is -1.
  const auto place = std::lower_bound(shown_.begin(), shown_.end(), *found);
  return place != shown_.end() && *place == *found ? static_cast<int>(place - shown_.begin()) : -1;
}

bool SceneTableModel::has_key(const QString& key) const {
  return row_of_key_.contains(key);
}

// Walks the rows rather than the set, because a QSet has no order of its own.
QStringList SceneTableModel::keys_in_order(const QSet<QString>& keys) const {
  QStringList ordered;
  for (const QStringList& texts : texts_) {
    if (keys.contains(texts.front())) {
      ordered << texts.front();
    }
  }
  return ordered;
}

// Unknown keys add nothing, and one estimated row marks the whole sum: 3 eighths exact and 6
// estimated give 9, estimated.
SceneTableModel::Length SceneTableModel::length_of(const QSet<QString>& keys) const {
  Length length;
  for (const QString& key : keys) {
    const auto found = row_of_key_.constFind(key);
    if (found != row_of_key_.cend()) {
      const Length& row = lengths_[static_cast<std::size_t>(*found)];
      length.eighths += row.eighths;
      length.estimated = length.estimated || row.estimated;
    }
  }
  return length;
}

int SceneTableModel::rowCount(const QModelIndex& parent) const {
  // Cells have no children, so a valid parent has no rows.
  return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

int SceneTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : column_count;
}

QVariant SceneTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) {
    return {};
  }
  // The view counts shown rows: with shown_ holding 0, 2, 5, its row 1 reads script row 2.
  const auto row = static_cast<std::size_t>(shown_[static_cast<std::size_t>(index.row())]);
  switch (role) {
    case Qt::DisplayRole:
      return texts_[row][index.column()];
    case Qt::ForegroundRole:
      // An empty value leaves the view its usual text colour.
      return grey_omitted_ && omitted_[row] ? QVariant(omitted_text_colour) : QVariant();
    case Qt::ToolTipRole:
      return index.column() == pages ? pages_tip(lengths_[row], start_pages_[row]) : QVariant();
    default:
      return {};
  }
}

QVariant SceneTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
    return column_heading(section);
  }
  return {};
}

}  // namespace tavrin
