#include "app/scene_table_model.h"

#include <QColor>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <array>
#include <utility>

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
    case SceneTableModel::revised:
      return SceneTableModel::tr("Revised");
    case SceneTableModel::change:
      return SceneTableModel::tr("Change");
    default:
      return SceneTableModel::tr("Parts");
  }
}

// The colours as the list names them: "Blue, Pink".
QString colours_text(const std::vector<std::string>& colours) {
  QStringList names;
  for (const std::string& colour : colours) {
    names << text_of(colour);
  }
  return names.join(QStringLiteral(", "));
}

QString revised_tip(const RevisionFacts& revisions) {
  const std::size_t count = revisions.revised_lines;
  const QString lines = count == 1 ? SceneTableModel::tr("1 line marked as revised")
                                   : SceneTableModel::tr("%1 lines marked as revised").arg(count);
  return revisions.colours.empty()
             ? lines
             : SceneTableModel::tr("%1, in %2").arg(lines, colours_text(revisions.colours));
}

QIcon swatch(std::string_view colour) {
  QPixmap square(12, 12);
  square.fill(revision_swatch_colour(colour));
  QPainter pen(&square);
  pen.setPen(QColor("#606060"));
  pen.drawRect(0, 0, 11, 11);
  return QIcon(square);
}

// Where the row starts, and what the mark before an estimated length means.
QVariant pages_tip(const SceneTableModel::Length& length, const QString& start_page) {
  const QString starts = SceneTableModel::tr("Starts on page %1").arg(start_page);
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
  revisions_.clear();
  row_parts_.assign(rows.size(), {});
  change_texts_.assign(rows.size(), {});
  change_tips_.assign(rows.size(), {});
  colours_.clear();
  has_changes_ = false;
  revisions_.reserve(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const AnalysisRow& row = rows[i];
    QStringList texts{text_of(row.scene_number), text_of(row.int_ext), text_of(row.location),
                      text_of(marked_pages(facts[i])), text_of(row.parts)};
    revisions_.push_back(facts[i].revisions);
    omitted_.push_back(row.omitted);
    lengths_.push_back({facts[i].eighths, has_estimated_length(facts[i])});
    start_pages_.push_back(text_of(facts[i].page));
    searchable_.push_back(searchable_text(row));
    row_of_key_.insert(texts.front(), static_cast<int>(i));
    texts_.push_back(std::move(texts));
  }
  refilter();
  endResetModel();
}

void SceneTableModel::set_parts(std::span<const PartRevisions> parts) {
  beginResetModel();
  colours_.clear();
  for (const PartRevisions& part : parts) {
    const auto row = row_of_key_.constFind(text_of(part.row));
    if (row == row_of_key_.cend()) {
      continue;
    }
    row_parts_[static_cast<std::size_t>(*row)].push_back(
        {std::string(part.scene_number), part.revisions, Change::none});
    for (const std::string& colour : part.revisions.colours) {
      if (std::find(colours_.begin(), colours_.end(), colour) == colours_.end()) {
        colours_.push_back(colour);
      }
    }
  }
  std::sort(colours_.begin(), colours_.end(),
            [](const std::string& a, const std::string& b) { return is_earlier_revision(a, b); });
  refilter();
  endResetModel();
}

void SceneTableModel::set_changes(const DraftComparison* changes, const QString& older_name) {
  beginResetModel();
  has_changes_ = changes != nullptr;
  for (std::size_t row = 0; row < row_parts_.size(); ++row) {
    for (Part& part : row_parts_[row]) {
      part.change = Change::none;
    }
    change_texts_[row].clear();
    change_tips_[row].clear();
  }
  if (changes != nullptr) {
    mark_changes(*changes, older_name);
  } else if (filter_.kind == Filter::Kind::changed) {
    filter_ = {};
  }
  refilter();
  endResetModel();
}

QString SceneTableModel::change_word(Change change) {
  switch (change) {
    case Change::added:
      return tr("added");
    case Change::changed:
      return tr("changed");
    case Change::omitted:
      return tr("omitted");
    case Change::renumbered:
    case Change::none:
      break;
  }
  return tr("renumbered");
}

// Each part by its scene number in this draft; a row's text names its parts that changed, or
// only the change when the row is that one part.
void SceneTableModel::mark_changes(const DraftComparison& changes, const QString& older_name) {
  QHash<QString, std::pair<Change, QString>> by_number;
  for (const std::string& scene : changes.added) {
    by_number.insert(text_of(scene), {Change::added, tr("Added since %1").arg(older_name)});
  }
  for (const std::string& scene : changes.omitted) {
    by_number.insert(text_of(scene), {Change::omitted, tr("Omitted since %1").arg(older_name)});
  }
  for (const ChangedScene& scene : changes.changed) {
    QString tip = scene.lines_changed == 1
                      ? tr("Changed since %1: 1 line").arg(older_name)
                      : tr("Changed since %1: %2 lines").arg(older_name).arg(scene.lines_changed);
    tip += tr("; %1 to %2 pages").arg(text_of(scene.pages_before), text_of(scene.pages_after));
    if (scene.set_changed) {
      tip += tr("; set changed");
    }
    if (scene.time_changed) {
      tip += tr("; time of day changed");
    }
    by_number.insert(text_of(scene.scene), {Change::changed, tip});
  }
  for (const RenumberedScene& scene : changes.renumbered) {
    QString tip = tr("Renumbered: %1 in %2").arg(text_of(scene.from), older_name);
    if (const auto changed = by_number.constFind(text_of(scene.to)); changed != by_number.cend()) {
      tip += QLatin1Char('\n') + changed->second;
    }
    by_number.insert(text_of(scene.to), {Change::renumbered, tip});
  }
  for (std::size_t row = 0; row < row_parts_.size(); ++row) {
    QStringList texts, tips;
    for (Part& part : row_parts_[row]) {
      const QString number = text_of(part.scene_number);
      const auto found = by_number.constFind(number);
      if (found == by_number.cend()) {
        continue;
      }
      part.change = found->first;
      const QString word = change_word(part.change);
      const bool alone = row_parts_[row].size() == 1 && number == texts_[row].front();
      texts << (alone ? word : number + QLatin1Char(' ') + word);
      tips << (alone ? found->second : number + QStringLiteral(": ") + found->second);
    }
    change_texts_[row] = texts.join(QStringLiteral(", "));
    change_tips_[row] = tips.join(QLatin1Char('\n'));
  }
}

void SceneTableModel::set_filter(const Filter& filter) {
  beginResetModel();
  filter_ = filter;
  refilter();
  endResetModel();
}

bool SceneTableModel::takes(const Filter& filter, const Part& part) const {
  switch (filter.kind) {
    case Filter::Kind::all:
      return true;
    case Filter::Kind::revised:
      return part.revisions.revised();
    case Filter::Kind::colour:
      return part.revisions.carries(filter.colour);
    case Filter::Kind::changed:
      break;
  }
  return part.change != Change::none;
}

bool SceneTableModel::shows(std::size_t row) const {
  const std::vector<Part>& parts = row_parts_[row];
  return filter_.kind == Filter::Kind::all ||
         std::any_of(parts.begin(), parts.end(),
                     [this](const Part& part) { return takes(filter_, part); });
}

SceneTableModel::PartChoice SceneTableModel::parts_chosen(const QStringList& keys) const {
  PartChoice choice;
  if (filter_.kind == Filter::Kind::all) {
    return choice;
  }
  choice.by_part = true;
  choice.whole_files = filter_.kind == Filter::Kind::changed;
  for (const QString& key : keys) {
    const auto row = row_of_key_.constFind(key);
    if (row == row_of_key_.cend()) {
      continue;
    }
    for (const Part& part : row_parts_[static_cast<std::size_t>(*row)]) {
      // The omitted ones are no scene files to send.
      if (takes(filter_, part) && part.change != Change::omitted) {
        choice.parts.push_back(part.scene_number);
      }
    }
  }
  return choice;
}

bool SceneTableModel::any_revised() const {
  return std::any_of(revisions_.begin(), revisions_.end(),
                     [](const RevisionFacts& revisions) { return revisions.revised(); });
}

void SceneTableModel::set_search(const QString& search) {
  beginResetModel();
  lowered_search_ = lower_case(search);
  refilter();
  endResetModel();
}

void SceneTableModel::set_grey_omitted(bool grey) {
  grey_omitted_ = grey;
  if (!shown_.empty()) {
    emit dataChanged(index(0, 0), index(rowCount() - 1, column_count - 1), {Qt::ForegroundRole});
  }
}

void SceneTableModel::refilter() {
  shown_.clear();
  for (std::size_t i = 0; i < texts_.size(); ++i) {
    if ((lowered_search_.isEmpty() || searchable_[i].contains(lowered_search_)) && shows(i)) {
      shown_.push_back(static_cast<int>(i));
    }
  }
}

QString SceneTableModel::key_of(int shown_row) const {
  return texts_[static_cast<std::size_t>(shown_[static_cast<std::size_t>(shown_row)])].front();
}

int SceneTableModel::shown_row_of(const QString& key) const {
  const auto found = row_of_key_.constFind(key);
  if (found == row_of_key_.cend()) {
    return -1;
  }
  const auto place = std::lower_bound(shown_.begin(), shown_.end(), *found);
  return place != shown_.end() && *place == *found ? static_cast<int>(place - shown_.begin()) : -1;
}

bool SceneTableModel::has_key(const QString& key) const {
  return row_of_key_.contains(key);
}

QStringList SceneTableModel::keys_in_order(const QSet<QString>& keys) const {
  QStringList ordered;
  for (const QStringList& texts : texts_) {
    if (keys.contains(texts.front())) {
      ordered << texts.front();
    }
  }
  return ordered;
}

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
  return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

int SceneTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : column_count;
}

QVariant SceneTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) {
    return {};
  }
  const auto row = static_cast<std::size_t>(shown_[static_cast<std::size_t>(index.row())]);
  const RevisionFacts& revisions = revisions_[row];
  switch (role) {
    case Qt::DisplayRole:
      if (index.column() == revised) {
        return !revisions.revised()                ? QString()
               : revisions.latest_colour().empty() ? tr("yes")
                                                   : text_of(revisions.latest_colour());
      }
      return index.column() == change ? change_texts_[row] : texts_[row][index.column()];
    case Qt::DecorationRole:
      return index.column() == revised && !revisions.latest_colour().empty()
                 ? QVariant(swatch(revisions.latest_colour()))
                 : QVariant();
    case Qt::ForegroundRole:
      return grey_omitted_ && omitted_[row] ? QVariant(omitted_text_colour) : QVariant();
    case Qt::ToolTipRole:
      if (index.column() == revised) {
        return revisions.revised() ? QVariant(revised_tip(revisions)) : QVariant();
      }
      if (index.column() == change) {
        return change_tips_[row].isEmpty() ? QVariant() : QVariant(change_tips_[row]);
      }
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

QColor revision_swatch_colour(std::string_view colour) {
  for (const std::string_view round : {"Double ", "Triple "}) {
    if (colour.starts_with(round)) {
      colour.remove_prefix(round.size());
    }
  }
  static const std::array<std::pair<std::string_view, const char*>, 12> kPaper = {{
      {"White", "#ffffff"},
      {"Blue", "#a9cbf2"},
      {"Pink", "#f6bfd3"},
      {"Yellow", "#fbf08e"},
      {"Green", "#bfe3a6"},
      {"Goldenrod", "#eec25a"},
      {"Buff", "#f0dc9a"},
      {"Salmon", "#f8a183"},
      {"Cherry", "#d9405c"},
      {"Tan", "#d4b48c"},
      {"Gray", "#c4c4c4"},
      {"Grey", "#c4c4c4"},
  }};
  for (const auto& [name, paper] : kPaper) {
    if (colour == name) {
      return QColor(paper);
    }
  }
  return QColor("#e0e0e0");
}

}  // namespace tavrin
