#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tavrin/draft_comparison.h"
#include "tavrin/revisions.h"
#include "tavrin/scene_facts.h"
#include "tavrin/script_analysis.h"

namespace tavrin {

// The analysis rows of one script as a table of their four display texts and, after the location,
// their length in pages, and after the parts their revision marks (the latest colour, with a
// swatch of it) and what changed since an older draft, narrowed by a search text and a filter.
// The rows are held once; a search only changes which of them are shown, so that a keystroke
// costs one pass over texts lowered in advance, not a rebuilt list. A row is known by its key,
// the text of its scene-number column.
class SceneTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { scene_num, int_ext, location, pages, parts, revised, change, column_count };

  // Which rows the list shows beside the search: every row, those with revision marks, those with
  // marks of one colour, or those changed since the older draft compared with.
  struct Filter {
    enum class Kind { all, revised, colour, changed };
    Kind kind = Kind::all;
    std::string colour{};  // of Kind::colour

    friend bool operator==(const Filter&, const Filter&) = default;
  };

  // The parts of the chosen rows that a filter takes: the revised parts or those of a colour, or
  // the parts added, changed or renumbered since the older draft, whose files are written whole;
  // every part under Kind::all.
  struct PartChoice {
    bool by_part = false;
    std::vector<std::string> parts;  // scene numbers as written, of by_part
    bool whole_files = false;
  };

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
  // The revision marks of the rows' parts, in script order; the rows come first.
  void set_parts(std::span<const PartRevisions> parts);
  // What changed since an older draft; null for no comparison.
  void set_changes(const DraftComparison* changes, const QString& older_name);
  void set_filter(const Filter& filter);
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
  PartChoice parts_chosen(const QStringList& keys) const;
  // The colours of the parts' revision marks, in the usual order of revisions.
  const std::vector<std::string>& revision_colours() const { return colours_; }
  bool any_revised() const;
  bool has_changes() const { return has_changes_; }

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

  // What a part's heading changed since the older draft compared with.
  enum class Change { none, added, changed, omitted, renumbered };
  struct Part {
    std::string scene_number;
    RevisionFacts revisions;
    Change change = Change::none;
  };
  // What the change column reads for a kind of change.
  static QString change_word(Change change);
  bool takes(const Filter& filter, const Part& part) const;
  bool shows(std::size_t row) const;
  void mark_changes(const DraftComparison& changes, const QString& older_name);

  std::vector<RevisionFacts> revisions_;             // per row
  std::vector<std::vector<Part>> row_parts_;         // per row, in script order
  std::vector<QString> change_texts_, change_tips_;  // per row
  std::vector<std::string> colours_;
  Filter filter_;
  bool has_changes_ = false;
};

// The swatch of a revision colour as the list shows it beside the colour's name: the colour of
// its pages, a round after the first in the same colour.
QColor revision_swatch_colour(std::string_view colour);

}  // namespace tavrin
