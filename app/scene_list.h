#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <QTreeWidget>

#include "engine/analysis.h"

namespace tavrin {

// The flat four-column list of analysis rows. Columns start at fixed widths; whenever the list
// changes width, the difference is shared evenly among all columns, as a stretching list does,
// and the user can still drag the column borders. Several rows can be selected. A row is known
// by its key, the text of its scene-number column.
class SceneList : public QTreeWidget {
 public:
  enum Column { scene_num, int_ext, location, parts };

  // The rows that the user has picked, by key, so that the choice can outlive a refill.
  struct KeyedSelection {
    QSet<QString> selected;
    QString current;
  };

  explicit SceneList(QWidget* parent = nullptr);

  // Appends the row's display texts as stored; a row tagged omitted is drawn in grey.
  void add_row(const AnalysisRow& row, bool tagged_omitted);

  QSize sizeHint() const override;  // room for eight rows

  QStringList selected_keys() const;  // in list order
  KeyedSelection keyed_selection() const;
  // Selects again the shown rows whose keys were selected and makes the current one current again.
  void restore_selection(const KeyedSelection& kept);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void share_spare_width();
};

}  // namespace tavrin
