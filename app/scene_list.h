#pragma once

#include <QTreeWidget>

#include "engine/analysis.h"

namespace tavrin {

// The flat four-column list of analysis rows. Columns start at fixed widths; whenever the list
// changes width, the difference is shared evenly among all columns, as a stretching list does,
// and the user can still drag the column borders.
class SceneList : public QTreeWidget {
 public:
  enum Column { scene_num, int_ext, location, parts };

  explicit SceneList(QWidget* parent = nullptr);

  // Appends the row's display texts as stored; a row tagged omitted is drawn in grey.
  void add_row(const AnalysisRow& row, bool tagged_omitted);

  QSize sizeHint() const override;  // room for eight rows

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void share_spare_width();
};

}  // namespace tavrin
