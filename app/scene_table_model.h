#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <span>
#include <vector>

#include "tavrin/scene_facts.h"
#include "tavrin/script_analysis.h"

namespace tavrin {

// The analysis rows of one script as a table of their four display texts and, after the location,
// their length in pages, narrowed by a search text. The rows are
// held once; a search only changes which of them are shown, so that a keystroke costs one pass
// over texts lowered in advance, not a rebuilt list. A row is known by its key, the text of its
// scene-number column.
class SceneTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { scene_num, int_ext, location, pages, parts, column_count };

  // The length of rows together, in eighths of a page, and whether any of it is estimated.
  struct Length {
    int eighths = 0;
    bool estimated = false;
  };

  explicit SceneTableModel(QObject* parent = nullptr);

  // Takes the rows of a new analysis with their facts (parallel to the rows), shown through the
  // current search; what it shows of them is kept as texts of its own. The search looks at the
  // four display texts only.
  void set_rows(std::span<const AnalysisRow> rows, std::span<const SceneFacts> facts);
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
  // The length of the rows of those keys, shown or not.
  Length length_of(const QSet<QString>& keys) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  void refilter();

  std::vector<QStringList> texts_;    // per row its texts in the columns' order, made once
  std::vector<bool> omitted_;         // per row
  std::vector<Length> lengths_;       // per row
  std::vector<QString> start_pages_;  // per row
  std::vector<QString> searchable_;   // per row its searchable text, lowered once
  std::vector<int> shown_;            // indices into texts_, in their order
  QHash<QString, int> row_of_key_;
  QString lowered_search_;
  bool grey_omitted_ = true;
};

}  // namespace tavrin
