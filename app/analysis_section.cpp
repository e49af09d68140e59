/*
 * Joins a search text, a filter and a scene list, and keeps the info line in step with all three.
 * New data comes in through show_analysis and show_changes: each hands it to the list first, then
 * has offer_filters rebuild the filter entries from the list's model, and last rewrites the info
 * line from the rows then shown. The user's input takes the connections made in the constructor,
 * to the list and then to the info line, and requests leave as signals. The filter box and
 * filters_ run in parallel, index for index, so only offer_filters may change either.
 */
#include "app/analysis_section.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>

#include <algorithm>

#include "app/engine_text.h"
#include "app/scene_list.h"
#include "app/widget_layout.h"

namespace tavrin {

namespace {

QLabel* small_label(const QString& object_name, const QString& colour) {
  auto* label = new QLabel;
  label->setObjectName(object_name);
  label->setStyleSheet(QStringLiteral(R"(font: 9pt "Arial"; color: %1;)").arg(colour));
  return label;
}

// No warnings give an empty text, which wipes those of the script shown before. Two warnings "a"
// and "b" give "Warning: a; b".
QString warnings_text(const std::vector<std::string>& warnings) {
  QStringList sentences;
  for (const std::string& warning : warnings) {
    sentences.append(QString::fromStdString(warning));
  }
  return sentences.isEmpty() ? QString()
                             : AnalysisSection::tr("Warning: %1").arg(sentences.join(u"; "));
}

}  // namespace

AnalysisSection::AnalysisSection(QWidget* parent)
    : QGroupBox(tr("Analysis"), parent),
      search_entry_(new QLineEdit),
      filter_box_(new QComboBox),
      list_(new SceneList),
      info_line_(small_label(QStringLiteral("info_line"), QStringLiteral("#666666"))),
      warning_line_(small_label(QStringLiteral("analysis_warnings"), QStringLiteral("#a04000"))) {
  setObjectName(QStringLiteral("analysis_section"));
  auto* column = inner_layout<QVBoxLayout>(this, frame_inner_margin);
  column->addLayout(build_search_row());
  column->addLayout(padded(list_, {5, 5, 5, 5}), 1);
  column->addLayout(build_filter_row());
  column->addLayout(build_info_row());
  build_context_menu();
  // The list takes the text first, because the info line counts the rows that are left showing.
  connect(search_entry_, &QLineEdit::textChanged, this, [this](const QString& text) {
    list_->set_search(text);
    update_info_line();
  });
  // The flag is true even when every chosen row is hidden by the search or the filter, since
  // chosen_keys() counts hidden rows too.
  connect(list_, &SceneList::choice_changed, this, [this] {
    update_info_line();
    emit choice_changed(!list_->chosen_keys().isEmpty());
  });
  // Qt reports index -1 when the box has no current entry; the test on the sign comes before the
  // cast, which would turn -1 into a huge number.
  connect(filter_box_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (index >= 0 && static_cast<std::size_t>(index) < filters_.size()) {
      list_->set_filter(filters_[static_cast<std::size_t>(index)]);
      update_info_line();
    }
  });
  // Puts "All scenes" into the box before any script is loaded, so that filters_ is never empty
  // afterwards.
  offer_filters();
  update_info_line();
}

// "Clear" only empties the entry; the entry's textChanged signal then resets the list's search and
// the info line.
QLayout* AnalysisSection::build_search_row() {
  search_entry_->setObjectName(QStringLiteral("search_entry"));
  search_entry_->setAcceptDrops(false);  // a file dropped here opens it, like one dropped elsewhere
  auto* clear_button = new QPushButton(tr("Clear"));
  clear_button->setObjectName(QStringLiteral("clear_button"));
  connect(clear_button, &QPushButton::clicked, search_entry_, &QLineEdit::clear);
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 5);
  row->setSpacing(0);
  row->addLayout(padded(new QLabel(tr("Search:")), {0, 0, 5, 0}));
  row->addWidget(search_entry_, 1);
  row->addLayout(padded(clear_button, {5, 0, 0, 0}));
  return row;
}

// Rebuilds filters_ and the box's entries together and selects the earlier filter again by its
// value, since its position can shift. With "Blue" at index 2, after all and revised scenes, a
// script read again whose colours are Pink and then Blue has it at index 3. A filter that is no
// longer offered falls back to index 0, all scenes. Callers update the info line afterwards, as
// this does not.
void AnalysisSection::offer_filters() {
  using Filter = SceneTableModel::Filter;
  // On the first call the box is empty, its index is -1 and filters_ has no entries; the clamp to
  // 0 and the size test then give the default filter.
  const std::size_t current = static_cast<std::size_t>(std::max(0, filter_box_->currentIndex()));
  const Filter chosen = current < filters_.size() ? filters_[current] : Filter{};
  filters_ = {Filter{}};
  QStringList names{tr("All scenes")};
  const SceneTableModel& scenes = list_->scenes();
  if (scenes.any_revised()) {
    filters_.push_back({Filter::Kind::revised});
    names << tr("Revised scenes");
  }
  for (const std::string& colour : scenes.revision_colours()) {
    filters_.push_back({Filter::Kind::colour, colour});
    names << tr("%1 revisions").arg(text_of(colour));
  }
  if (changes_) {
    filters_.push_back({Filter::Kind::changed});
    names << tr("Changed since %1").arg(older_name_);
  }
  const auto kept = std::find(filters_.begin(), filters_.end(), chosen);
  const int index = kept == filters_.end() ? 0 : static_cast<int>(kept - filters_.begin());
  // Emptying and refilling the box would emit currentIndexChanged for passing states, such as
  // index 0 on the first item added, and the handler would apply those filters to the list.
  const QSignalBlocker quiet(filter_box_);
  filter_box_->clear();
  filter_box_->addItems(names);
  filter_box_->setCurrentIndex(index);
  filter_box_->setEnabled(filters_.size() > 1);
  // The blocked signals never reached the handler, so the filter is applied here. This is needed
  // even at an unchanged index, where the filter behind it may be a different one.
  list_->set_filter(filters_[static_cast<std::size_t>(index)]);
}

// Below the list, which they narrow: the filter of revised or changed rows and "Compare
// With...", after the list in the order of the keyboard's focus.
QLayout* AnalysisSection::build_filter_row() {
  filter_box_->setObjectName(QStringLiteral("scene_filter"));
  // The entries change with each script and comparison; the default policy would size the box for
  // those of its first showing only.
  filter_box_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  auto* compare_button = new QPushButton(tr("Compare With..."));
  compare_button->setObjectName(QStringLiteral("compare_button"));
  compare_button->setToolTip(
      tr("Choose an older draft of the script and show which scenes changed since"));
  connect(compare_button, &QPushButton::clicked, this, &AnalysisSection::compare_requested);
  auto* row = new QHBoxLayout;
  row->setSpacing(0);
  row->addLayout(padded(new QLabel(tr("Show:")), {5, 0, 5, 0}));
  row->addWidget(filter_box_);
  row->addLayout(padded(compare_button, {5, 0, 5, 0}));
  row->addStretch(1);
  return row;
}

// The warnings take all the spare width and wrap within it, so a long warning makes the row taller
// instead of pushing the window wider.
QLayout* AnalysisSection::build_info_row() {
  warning_line_->setWordWrap(true);
  auto* row = new QHBoxLayout;
  row->setSpacing(0);
  row->addLayout(padded(info_line_, {5, 5, 5, 0}, Qt::AlignLeft));
  row->addLayout(padded(warning_line_, {5, 5, 5, 0}), 1);
  return row;
}

// Double-click or Return previews the current row; the context menu, from the mouse, the menu key
// or Shift+F10, offers the preview and the commands on the chosen rows, each with its keys beside
// it. The menu is built once: one built per request and deleted on closing would go while its
// entry's command still runs.
void AnalysisSection::build_context_menu() {
  connect(list_, &QAbstractItemView::doubleClicked, this, [this] { preview_current(); });
  list_->installEventFilter(this);
  context_menu_ = new QMenu(list_);
  context_menu_->setObjectName(QStringLiteral("scene_list_menu"));
  // The list's own key, which the event filter answers, is shown after the tab.
  preview_entry_ =
      context_menu_->addAction(tr("Preview Scene") + QLatin1Char('\t') +
                                   QKeySequence(Qt::Key_Return).toString(QKeySequence::NativeText),
                               this, [this] { preview_current(); });
  list_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(list_, &QWidget::customContextMenuRequested, this, &AnalysisSection::open_context_menu);
  // Works only while the list itself has the focus, so the same keys in the search entry do not
  // open this menu.
  auto* keyboard_menu = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), list_);
  keyboard_menu->setContext(Qt::WidgetShortcut);
  connect(keyboard_menu, &QShortcut::activated, this, [this] {
    // Without a current row the rectangle is invalid, and the menu opens at the top left corner of
    // the list's viewport.
    const QRect current = list_->visualRect(list_->currentIndex());
    open_context_menu(current.isValid() ? current.center() : QPoint(0, 0));
  });
}

// Return and the keypad's Enter are answered here and go no further, so the list does not also act
// on them. Modifier keys are not looked at; other events take their usual way.
bool AnalysisSection::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      preview_current();
      return true;
    }
  }
  return QGroupBox::eventFilter(watched, event);
}

// The row under the pointer becomes the current one, as a right click has already made it, so
// that "Preview Scene" shows that row.
void AnalysisSection::open_context_menu(QPoint position) {
  const QModelIndex row = list_->indexAt(position);
  if (row.isValid()) {
    // NoUpdate moves the current row without touching the selection, so the commands in the menu
    // still act on all the chosen rows.
    list_->selectionModel()->setCurrentIndex(row, QItemSelectionModel::NoUpdate);
  }
  // Off over the empty space below the rows; the other entries keep the state that their owner
  // gave them.
  preview_entry_->setEnabled(row.isValid());
  // The position is in the viewport's coordinates, as both callers give it. popup() returns at
  // once, without waiting for the menu to close.
  context_menu_->popup(list_->viewport()->mapToGlobal(position));
}

// Where double-click, Return and the menu entry meet. With no current row the key is empty and no
// signal goes out.
void AnalysisSection::preview_current() {
  const QString key = list_->current_key();
  if (!key.isEmpty()) {
    emit preview_requested(key);
  }
}

void AnalysisSection::show_analysis(const ScriptAnalysis& analysis,
                                    std::span<const SceneFacts> facts,
                                    std::span<const PartRevisions> parts, bool keep_choice) {
  loaded_ = true;
  has_explicit_numbers_ = analysis.has_explicit_numbers;
  warning_line_->setText(warnings_text(analysis.warnings));
  list_->set_rows(analysis.rows, facts, parts, keep_choice);
  // A comparison belongs to the rows it was made for. Dropping it before offer_filters also
  // removes "Changed since ...", and a filter set to it falls back to all scenes; show_changes
  // must be called again to bring it back.
  changes_.reset();
  offer_filters();
  update_info_line();
}

// Keeps its own copy of the comparison for changes_text, or none for null. The list learns of the
// changes before offer_filters, which may at once apply the filter of changed rows to it.
void AnalysisSection::show_changes(const DraftComparison* changes, const QString& older_name) {
  changes_ = changes != nullptr ? std::optional(*changes) : std::nullopt;
  older_name_ = older_name;
  list_->set_changes(changes, older_name);
  offer_filters();
  update_info_line();
}

// "; since white.pdf: 1 added, 2 omitted, 1 removed (7), 1 renumbered, 4 changed".
QString AnalysisSection::changes_text() const {
  if (!changes_) {
    return {};
  }
  if (changes_->agree()) {
    return tr("; since %1: no change").arg(older_name_);
  }
  QStringList removed;
  for (const std::string& scene : changes_->removed) {
    removed << text_of(scene);
  }
  QStringList counts;
  // Kinds of change that did not occur are left out, so the sentence has no "0 added".
  const auto count = [&counts](std::size_t number, const QString& text) {
    if (number > 0) {
      counts << text.arg(qulonglong{number});
    }
  };
  count(changes_->added.size(), tr("%1 added"));
  count(changes_->omitted.size(), tr("%1 omitted"));
  // Filled in two steps: here %1 is replaced by a literal "%1" and %2 by the scenes, then count
  // puts the number in. Removed scenes 7 and 9 give "%1 removed (7, 9)", then "2 removed (7, 9)".
  count(changes_->removed.size(),
        tr("%1 removed (%2)").arg(QStringLiteral("%1"), removed.join(QStringLiteral(", "))));
  count(changes_->renumbered.size(), tr("%1 renumbered"));
  count(changes_->changed.size(), tr("%1 changed"));
  // Both values go in with one call, so a "%2" in the older draft's file name stays as it is
  // instead of being filled with the counts.
  return tr("; since %1: %2").arg(older_name_, counts.join(QStringLiteral(", ")));
}

void AnalysisSection::set_grey_omitted(bool grey) {
  list_->set_grey_omitted(grey);
}

// The menu does not take ownership of the actions, which must be kept alive by their owner.
void AnalysisSection::add_context_commands(std::initializer_list<QAction*> commands) {
  for (QAction* command : commands) {
    context_menu_->addAction(command);
  }
}

QStringList AnalysisSection::chosen_keys() const {
  return list_->chosen_keys();
}

SceneTableModel::PartChoice AnalysisSection::chosen_parts() const {
  return list_->chosen_parts();
}

QStringList AnalysisSection::chosen_keys_as_picked() const {
  return list_->chosen_keys_as_picked();
}

QString AnalysisSection::current_key() const {
  return list_->current_key();
}

// Only the two counts decide the wording: a filter that hides rows also reads "Search:", and a
// search that hides none reads "Total scenes:".
QString scene_count_text(std::size_t shown, std::size_t total, bool has_explicit_numbers) {
  const QString numbering =
      has_explicit_numbers ? QString() : AnalysisSection::tr(" (auto-numbered)");
  return shown == total
             ? AnalysisSection::tr("Total scenes: %1%2").arg(total).arg(numbering)
             : AnalysisSection::tr("Search: %1 of %2 shown%3").arg(shown).arg(total).arg(numbering);
}

// The singular is for exactly one page; shorter lengths take "pages" too.
QString chosen_rows_text(std::size_t chosen, int eighths, bool estimated) {
  const QString length = text_of(marked_total(eighths, estimated));
  return eighths == kEighthsPerPage
             ? AnalysisSection::tr("; %1 selected, %2 page").arg(qulonglong{chosen}).arg(length)
             : AnalysisSection::tr("; %1 selected, %2 pages").arg(qulonglong{chosen}).arg(length);
}

// The count of the rows, and the number of chosen rows and their length, hidden ones included.
void AnalysisSection::update_info_line() {
  if (!loaded_) {
    info_line_->setText(tr("No script loaded"));
    return;
  }
  const SceneTableModel& scenes = list_->scenes();
  QString text = scene_count_text(scenes.shown_rows(), scenes.total_rows(), has_explicit_numbers_);
  // Hidden rows count here but not among the shown ones, so "Search: 3 of 42 shown; 5 selected" is
  // a proper result.
  const auto chosen = static_cast<std::size_t>(list_->chosen_keys().size());
  if (chosen > 0) {
    const SceneTableModel::Length length = list_->chosen_length();
    text += chosen_rows_text(chosen, length.eighths, length.estimated);
  }
  info_line_->setText(text + changes_text());
}

}  // namespace tavrin
