#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <span>
#include <vector>

#include "tavrin/script_analysis.h"

namespace tavrin {

// The analysis rows of one script as a four-column table, narrowed by a search text. The rows are
// held once; a search only changes which of them are shown, so that a keystroke costs one pass
// over texts lowered in advance, not a rebuilt list. A row is known by its key, the text of its
// scene-number column.
class SceneTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { scene_num, int_ext, location, parts, column_count };

  explicit SceneTableModel(QObject* parent = nullptr);

  // Takes the rows of a new analysis, shown through the current search; what it shows of them is
  // kept as texts of its own.
  void set_rows(std::span<const AnalysisRow> rows);
  // Shows the rows whose searchable text holds the search text, lowered as row_matches lowers it.
  void set_search(const QString& search);
  // Whether rows flagged omitted are drawn in grey.
  void set_grey_omitted(bool grey);

  std::size_t total_rows() const { return texts_.size(); }
  std::size_t shown_rows() const { return shown_.size(); }
  QString key_of(int shown_row) const;
  // The shown row of the key, or -1 when the key is hidden or unknown.
  int shown_row_of(const QString& key) const;
  // Whether a row of that key is in the script, shown or not.
  bool has_key(const QString& key) const;
  // The keys of the set that rows have, shown or not, in row order.
  QStringList keys_in_order(const QSet<QString>& keys) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  void refilter();

  std::vector<QStringList> texts_;   // per row its four display texts, made once
  std::vector<bool> omitted_;        // per row
  std::vector<QString> searchable_;  // per row its searchable text, lowered once
  std::vector<int> shown_;           // indices into texts_, in their order
  QHash<QString, int> row_of_key_;
  QString lowered_search_;
  bool grey_omitted_ = true;
};

}  // namespace tavrin
