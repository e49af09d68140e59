/*
 * Keeps the user's choice of rows as keys, apart from the view's selection, which holds only rows
 * that are shown. Two paths join them. A change by the user runs through the selection model into
 * follow_selection(), which updates the keys. A change of the rows, the search, the comparison or
 * the filter goes into the model first, and show_choice() then rebuilds the selection from the
 * keys. showing_choice_ is raised during the second path, so that signals caused by the program
 * are not taken for the user's.
 */
#include "app/scene_list.h"

#include <QHeaderView>
#include <QScrollBar>

#include <functional>

namespace tavrin {

namespace {

constexpr int requested_rows = 8;
constexpr int narrowest_location = 120;

// Tells the list of every change of the selection that begins by clearing it, as a plain click,
// an arrow key or Ctrl+A makes, before the change is made.
class ReplacingSelection : public QItemSelectionModel {
 public:
  ReplacingSelection(QAbstractItemModel* model, QObject* parent,
                     std::function<void()> before_clearing)
      : QItemSelectionModel(model, parent), before_clearing_(std::move(before_clearing)) {}

  using QItemSelectionModel::select;
  // The call back must come before the base class acts: hidden keys are then gone by the time
  // selectionChanged reaches follow_selection(). ClearAndSelect contains Clear, so show_choice()
  // comes through here too, and its raised flag keeps the hidden keys.
  void select(const QItemSelection& selection, SelectionFlags command) override {
    if (command.testFlag(Clear)) {
      before_clearing_();
    }
    QItemSelectionModel::select(selection, command);
  }

 private:
  std::function<void()> before_clearing_;
};

}  // namespace

SceneList::SceneList(QWidget* parent) : QTreeView(parent) {
  setObjectName(QStringLiteral("scene_list"));
  setModel(&model_);
  // A selection that the user replaces replaces the hidden chosen rows too: only a click with
  // Ctrl or Shift adds to what is chosen.
  QItemSelectionModel* replaced = selectionModel();
  setSelectionModel(new ReplacingSelection(&model_, this, [this] { forget_hidden_choice(); }));
  // The view does not delete a selection model that it gives up, so the one made by setModel() is
  // deleted here, after its replacement is in place. The connections below must follow this step,
  // since they belong to the selection model object.
  delete replaced;
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setUniformRowHeights(true);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QHeaderView* columns = header();
  columns->setStretchLastSection(false);
  columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  columns->setSectionsMovable(false);
  columns->setSectionResizeMode(SceneTableModel::scene_num, QHeaderView::ResizeToContents);
  columns->setSectionResizeMode(SceneTableModel::int_ext, QHeaderView::ResizeToContents);
  columns->setSectionResizeMode(SceneTableModel::location, QHeaderView::Stretch);
  columns->setSectionResizeMode(SceneTableModel::pages, QHeaderView::ResizeToContents);
  columns->setSectionResizeMode(SceneTableModel::parts, QHeaderView::ResizeToContents);
  columns->setSectionResizeMode(SceneTableModel::revised, QHeaderView::ResizeToContents);
  columns->setSectionResizeMode(SceneTableModel::change, QHeaderView::ResizeToContents);
  setColumnHidden(SceneTableModel::revised, true);
  setColumnHidden(SceneTableModel::change, true);
  // The columns that fit their texts change width with the rows; so does the room the list needs.
  connect(columns, &QHeaderView::sectionResized, this, [this] { updateGeometry(); });
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &SceneList::follow_selection);
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) {
            // An invalid current index leaves current_ as it was.
            if (!showing_choice_ && current.isValid()) {
              current_ = model_.key_of(current.row());
            }
          });
}

void SceneList::set_rows(std::span<const AnalysisRow> rows, std::span<const SceneFacts> facts,
                         std::span<const PartRevisions> parts, bool keep_choice) {
  showing_choice_ = true;
  model_.set_rows(rows, facts);
  model_.set_parts(parts);
  showing_choice_ = false;
  setColumnHidden(SceneTableModel::revised, !model_.any_revised());
  // Stays hidden until set_changes() decides on it again.
  setColumnHidden(SceneTableModel::change, true);
  if (keep_choice) {
    erase_if(chosen_, [this](const QString& key) { return !model_.has_key(key); });
  } else {
    // picked_ may keep old keys, since chosen_keys_as_picked() passes over those that are not in
    // chosen_.
    chosen_.clear();
    current_.clear();
  }
  show_choice();
}

void SceneList::set_search(const QString& search) {
  showing_choice_ = true;
  model_.set_search(search);
  showing_choice_ = false;
  show_choice();
}

void SceneList::set_changes(const DraftComparison* changes, const QString& older_name) {
  showing_choice_ = true;
  model_.set_changes(changes, older_name);
  showing_choice_ = false;
  setColumnHidden(SceneTableModel::change, !model_.has_changes());
  show_choice();
}

void SceneList::set_filter(const SceneTableModel::Filter& filter) {
  showing_choice_ = true;
  model_.set_filter(filter);
  showing_choice_ = false;
  show_choice();
}

void SceneList::set_grey_omitted(bool grey) {
  model_.set_grey_omitted(grey);
}

// Selected rows are gathered into runs of neighbours, so that a long selection stays a few ranges
// however many rows it holds.
void SceneList::show_choice() {
  showing_choice_ = true;
  QItemSelection selection;
  const int count = model_.rowCount();
  int run_start = -1;
  // Runs one step past the last row, so that a run reaching the end is closed too. With rows 1, 2
  // and 4 chosen of five, row 3 closes the range 1 to 2 and step 5 closes the range 4 to 4.
  for (int row = 0; row <= count; ++row) {
    const bool chosen = row < count && chosen_.contains(model_.key_of(row));
    if (chosen && run_start < 0) {
      run_start = row;
    } else if (!chosen && run_start >= 0) {
      selection.select(model_.index(run_start, 0),
                       model_.index(row - 1, SceneTableModel::column_count - 1));
      run_start = -1;
    }
  }
  selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
  const int current_row = model_.shown_row_of(current_);
  // NoUpdate moves the current row without touching the selection just made. If the current key
  // has no shown row, the view has no current row, but current_ keeps the key for a later call.
  selectionModel()->setCurrentIndex(current_row >= 0 ? model_.index(current_row, 0) : QModelIndex(),
                                    QItemSelectionModel::NoUpdate);
  showing_choice_ = false;
  emit choice_changed();
}

void SceneList::forget_hidden_choice() {
  if (showing_choice_) {
    return;
  }
  const auto hidden = [this](const QString& key) { return model_.shown_row_of(key) < 0; };
  // Only hidden keys go here; shown ones leave through follow_selection(). With A shown and B
  // hidden, both chosen, a plain click on C first drops B and emits choice_changed, then swaps A
  // for C and emits it again.
  if (erase_if(chosen_, hidden) > 0) {
    emit choice_changed();
  }
}

void SceneList::follow_selection(const QItemSelection& selected, const QItemSelection& deselected) {
  if (showing_choice_) {
    return;
  }
  const auto each_row = [this](const QItemSelection& ranges, auto action) {
    for (const QItemSelectionRange& range : ranges) {
      for (int row = range.top(); row <= range.bottom(); ++row) {
        action(model_.key_of(row));
      }
    }
  };
  each_row(deselected, [this](const QString& key) { chosen_.remove(key); });
  each_row(selected, [this](const QString& key) {
    chosen_.insert(key);
    // Removing before appending keeps each key once and moves a key picked again to the end: 5, 2,
    // then 5 anew gives 2, 5.
    picked_.removeAll(key);
    picked_.append(key);
  });
  emit choice_changed();
}

QStringList SceneList::chosen_keys_as_picked() const {
  QStringList keys;
  for (const QString& key : picked_) {
    if (chosen_.contains(key)) {
      keys << key;
    }
  }
  for (const QString& key : chosen_keys()) {
    if (!keys.contains(key)) {
      keys << key;
    }
  }
  return keys;
}

QStringList SceneList::chosen_keys() const {
  return model_.keys_in_order(chosen_);
}

// Empty when no shown row is current, even while current_ still remembers a key.
QString SceneList::current_key() const {
  const QModelIndex current = currentIndex();
  return current.isValid() ? model_.key_of(current.row()) : QString();
}

QSize SceneList::sizeHint() const {
  const int row_height = fontMetrics().height() + 4;
  const int height = header()->sizeHint().height() + requested_rows * row_height + 2 * frameWidth();
  return {QTreeView::sizeHint().width(), height};
}

QSize SceneList::minimumSizeHint() const {
  int width = narrowest_location + verticalScrollBar()->sizeHint().width() + 2 * frameWidth();
  for (int column = 0; column < SceneTableModel::column_count; ++column) {
    // Location counts with its fixed narrow width, not its present one: it stretches with the
    // list, and its present width would keep the list from being made narrower again.
    if (column != SceneTableModel::location && !isColumnHidden(column)) {
      width += header()->sectionSize(column);
    }
  }
  return {width, QTreeView::minimumSizeHint().height()};
}

}  // namespace tavrin
