#pragma once

#include <QGroupBox>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/scene_table_model.h"
#include "tavrin/draft_comparison.h"
#include "tavrin/revisions.h"
#include "tavrin/scene_facts.h"
#include "tavrin/script_analysis.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;

namespace tavrin {

class SceneList;

// The middle of the main window, labelled "Analysis": the search row, the scene list with its
// context menu, and below it the filter of revised or changed rows with "Compare With...", then
// the info line and the analysis's warnings. It shows rows and keeps
// the user's choice of them; the commands on them are the main window's: the preview, asked for
// by signal, and the actions that it puts into the context menu.
class AnalysisSection : public QGroupBox {
  Q_OBJECT

 public:
  explicit AnalysisSection(QWidget* parent = nullptr);

  // The rows of a script's analysis with their facts and the revision marks of their parts, shown
  // through the search text and the filter, which stay as they are where they can. With
  // keep_choice (a script read again) the chosen rows still in it stay chosen.
  void show_analysis(const ScriptAnalysis& analysis, std::span<const SceneFacts> facts,
                     std::span<const PartRevisions> parts, bool keep_choice);
  // What changed since the older draft named, in the list's change column and the info line, and
  // a filter of the changed rows; null for no comparison.
  void show_changes(const DraftComparison* changes, const QString& older_name);
  void set_grey_omitted(bool grey);
  // Puts the commands on the chosen rows into the context menu, after "Preview Scene"; their
  // owner enables them.
  void add_context_commands(std::initializer_list<QAction*> commands);

  QStringList chosen_keys() const;            // in list order, hidden rows included
  QStringList chosen_keys_as_picked() const;  // in the order the user selected them
  // The parts of the chosen rows that the filter takes: those that Export Selected sends.
  SceneTableModel::PartChoice chosen_parts() const;
  QString current_key() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 signals:
  void preview_requested(const QString& key);
  void choice_changed(bool any_chosen);
  void compare_requested();

 private:
  QLayout* build_search_row();
  QLayout* build_filter_row();
  QLayout* build_info_row();
  // The filters that the script's rows offer, the current one kept where it still is.
  void offer_filters();
  QString changes_text() const;
  void build_context_menu();
  void open_context_menu(QPoint position);
  void preview_current();
  void update_info_line();

  QLineEdit* search_entry_;
  QComboBox* filter_box_;
  std::vector<SceneTableModel::Filter> filters_;  // of filter_box_'s entries
  std::optional<DraftComparison> changes_;
  QString older_name_;
  SceneList* list_;
  QLabel* info_line_;
  QLabel* warning_line_;
  QMenu* context_menu_ = nullptr;
  QAction* preview_entry_ = nullptr;
  bool loaded_ = false;
  bool has_explicit_numbers_ = true;
};

// "Total scenes: 42" when every row is shown, "Search: 3 of 42 shown" otherwise, with
// " (auto-numbered)" after either in auto-numbering.
QString scene_count_text(std::size_t shown, std::size_t total, bool has_explicit_numbers);

// What the info line adds for chosen rows: "; 3 selected, 4 2/8 pages", the length marked when
// any of it is estimated.
QString chosen_rows_text(std::size_t chosen, int eighths, bool estimated);

}  // namespace tavrin
