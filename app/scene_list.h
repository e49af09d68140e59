#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <QTreeView>

#include <span>

#include "app/scene_table_model.h"
#include "tavrin/script_analysis.h"

namespace tavrin {

// The flat list of analysis rows (SceneTableModel). Location takes the spare width;
// the other columns fit their content, and those of revision marks and changes show only where
// a script has any. Several rows can be selected, and the choice is kept by
// key: rows that a search hides stay chosen and come back selected when shown again, until the
// user replaces the selection (a plain click, an arrow key, Ctrl+A).
class SceneList : public QTreeView {
  Q_OBJECT

 public:
  explicit SceneList(QWidget* parent = nullptr);

  // The rows of a new analysis. With keep_choice, the chosen keys still in the script stay
  // chosen and the current row stays current; otherwise nothing is chosen.
  void set_rows(std::span<const AnalysisRow> rows, std::span<const SceneFacts> facts,
                std::span<const PartRevisions> parts, bool keep_choice);
  void set_search(const QString& search);
  void set_grey_omitted(bool grey);
  // What changed since an older draft, in a column of its own; null for no comparison, and no
  // column.
  void set_changes(const DraftComparison* changes, const QString& older_name);
  void set_filter(const SceneTableModel::Filter& filter);

  const SceneTableModel& scenes() const { return model_; }
  // The keys of the chosen rows, shown or hidden, in list order.
  QStringList chosen_keys() const;
  // The length of the chosen rows together, shown or hidden.
  SceneTableModel::Length chosen_length() const { return model_.length_of(chosen_); }
  // The same in the order the user selected them, rows selected together in list order.
  QStringList chosen_keys_as_picked() const;
  // The parts of the chosen rows that the filter takes.
  SceneTableModel::PartChoice chosen_parts() const { return model_.parts_chosen(chosen_keys()); }
  QString current_key() const;

  QSize sizeHint() const override;  // room for eight rows
  // Room for the columns that fit their texts and a narrow Location.
  QSize minimumSizeHint() const override;

 signals:
  void choice_changed();

 private:
  void follow_selection(const QItemSelection& selected, const QItemSelection& deselected);
  void forget_hidden_choice();
  void show_choice();

  SceneTableModel model_;
  QSet<QString> chosen_;
  QStringList picked_;  // the chosen keys as the user selected them, and perhaps some no longer
  QString current_;
  bool showing_choice_ = false;
};

}  // namespace tavrin
