#include "engine/analysis/scene_headings.h"

#include <algorithm>
#include <array>
#include <climits>
#include <optional>
#include <utility>

#include "engine/analysis/heading_match.h"
#include "engine/script/scene_number_grammar.h"
#include "engine/script/type_words.h"
#include "engine/text/columns.h"
#include "engine/text/decoded_line.h"
#include "engine/text/letters.h"
#include "engine/text/lines.h"
#include "engine/text/unicode_text.h"

namespace tavrin {
namespace {

// The marked headings, asked for line by line in ascending order.
class MarkCursor {
 public:
  explicit MarkCursor(const std::vector<MarkedHeading>& marks)
      : next_(marks.data()), end_(marks.data() + marks.size()) {}

  const MarkedHeading* at(std::size_t line) {
    while (next_ != end_ && next_->line < line) {
      ++next_;
    }
    return next_ != end_ && next_->line == line ? next_ : nullptr;
  }

 private:
  const MarkedHeading* next_;
  const MarkedHeading* end_;
};

// The heading line without the scene number that the reader put at either end.
std::string_view without_scene_numbers(std::string_view line, std::string_view number) {
  line = unicode::trim(line);
  if (number.empty()) {
    return line;
  }
  if (line.starts_with(number) && DecodedLine(line).is_space(number.size())) {
    line = unicode::trim(line.substr(number.size()));
  }
  const std::size_t tail = line.size() - std::min(number.size(), line.size());
  if (tail > 0 && line.ends_with(number) && DecodedLine(line).spaces_before(tail) < tail) {
    line = unicode::trim(line.substr(0, tail));
  }
  return line;
}

// A heading that the format marks, whatever its words: its type word and location as the
// patterns read them where they can.
SceneHeading marked_heading(std::size_t index, std::string_view line, const MarkedHeading& mark) {
  SceneHeading heading{index, line, mark.scene_number, {}, {}};
  if (!mark.scene_number.empty()) {
    if (const auto numbered = match_numbered_heading(line)) {
      heading.type_word = numbered->type_word;
      heading.location = numbered->location;
      return heading;
    }
  }
  const std::string_view words = without_scene_numbers(line, mark.scene_number);
  auto unnumbered = match_unnumbered_heading(words);
  if (!unnumbered) {
    unnumbered = match_type_word_and_location(words);
  }
  if (unnumbered) {
    heading.type_word = unnumbered->type_word;
    heading.location = unnumbered->location;
  } else {
    heading.location = words;
  }
  return heading;
}

// Every pattern begins with the line's indentation, so the matchers may as well be given the line
// without it, which saves each of them skipping it again.
std::string_view without_indentation(std::string_view line) {
  return line.substr(DecodedLine(line).skip_spaces(0));
}

// The script's lines with their zero-based numbers. A byte-order mark that a text saved on Windows
// begins with is no part of its first line, so that a heading there is a heading.
template <typename Visit>
void for_each_line(std::string_view text, Visit visit) {
  std::size_t index = 0;
  for (const std::string_view line : Lines(text)) {
    visit(index, index == 0 ? without_byte_order_mark(line) : line);
    ++index;
  }
}

// Items gathered a block at a time, then handed over in a list of exactly their number: a list
// that doubled as it grew would keep up to twice their room for as long as the script is open, or
// need a third copy while it gave that room back.
template <typename Item>
class Gathered {
 public:
  void push_back(const Item& item) {
    if (blocks_.empty() || blocks_.back().size() == blocks_.back().capacity()) {
      // Each block twice the one before, up to a limit: a script of few headings takes little.
      const std::size_t room =
          blocks_.empty() ? kFirstBlockItems : std::min(kBlockItems, 2 * blocks_.back().capacity());
      blocks_.emplace_back().reserve(room);
    }
    blocks_.back().push_back(item);
  }

  const Item& back() const { return blocks_.back().back(); }

  template <typename Visit>
  void for_each(Visit visit) const {
    for (const std::vector<Item>& block : blocks_) {
      std::for_each(block.begin(), block.end(), visit);
    }
  }

  template <typename Keep, typename Make>
  auto taken(Keep keep, Make make) {
    std::vector<decltype(make(std::declval<const Item&>()))> items;
    std::size_t count = 0;
    for (const std::vector<Item>& block : blocks_) {
      count += static_cast<std::size_t>(std::count_if(block.begin(), block.end(), keep));
    }
    items.reserve(count);
    for (const std::vector<Item>& block : blocks_) {
      for (const Item& item : block) {
        if (keep(item)) {
          items.push_back(make(item));
        }
      }
    }
    blocks_.clear();
    return items;
  }
  std::vector<Item> taken() {
    return taken([](const Item&) { return true; }, [](const Item& item) { return item; });
  }

 private:
  static constexpr std::size_t kFirstBlockItems = 16, kBlockItems = 4096;

  std::vector<std::vector<Item>> blocks_;
};
using GatheredHeadings = Gathered<SceneHeading>;

// A format that marks its headings (Final Draft, Fountain) has said which lines are headings: an
// Action paragraph that reads like a heading is none. Its headings with a number are numbered
// ones, those without are unnumbered.
SceneHeadings marked_numbered_headings(std::string_view text,
                                       const std::vector<MarkedHeading>& marks) {
  SceneHeadings found;
  GatheredHeadings headings;
  MarkCursor cursor(marks);
  for_each_line(text, [&](std::size_t index, std::string_view line) {
    if (const MarkedHeading* mark = cursor.at(index)) {
      if (mark->scene_number.empty()) {
        found.unnumbered_lines.push_back(index);
      } else {
        headings.push_back(marked_heading(index, line, *mark));
      }
    }
  });
  found.headings = headings.taken();
  return found;
}

// Columns from this one on are all as far in, which spares counting the columns of a line of
// megabytes: no heading's words stand there.
constexpr int kFarColumn = 255;

// The column at which a view into the line starts, at most kFarColumn.
int column_of(std::string_view line, std::string_view part) {
  const auto offset = static_cast<std::size_t>(part.data() - line.data());
  // A character takes at most four bytes, and a tab takes more than one column.
  constexpr std::size_t kFarOffset = 4 * static_cast<std::size_t>(kFarColumn);
  return offset >= kFarOffset ? kFarColumn : std::min(column_at(line, offset), kFarColumn);
}

// How often each column is seen, and the one seen most (the smallest of those seen as often).
class ColumnCounts {
 public:
  void add(int column) { ++counts_[static_cast<std::size_t>(column)]; }  // at most kFarColumn
  int most_common() const {
    return static_cast<int>(std::max_element(counts_.begin(), counts_.end()) - counts_.begin());
  }

 private:
  std::array<std::size_t, kFarColumn + 1> counts_{};
};

// The lines that continue a heading that wraps: right below it or the line before, at the column
// of its words, set in capitals as headings are, holding a letter, beginning with no type word
// (a heading that the matchers refuse) and with no colon after their first or last word (SUPER:,
// CUT TO:), and the last of their paragraph.
class Continuations {
 public:
  // A heading on line `index` whose words begin at `column`; it ends the heading before.
  void open(std::size_t index, int column) {
    close();
    open_ = true;
    heading_ = index;
    column_ = column;
  }

  // A line that is no heading: it continues the open heading, ends its paragraph or shows that
  // the paragraph goes on, which no heading does.
  void line(std::string_view line) {
    if (!open_) {
      return;
    }
    const std::string_view words = unicode::trim(line);
    if (words.empty()) {
      close();
    } else if (column_of(line, words) == column_ && continues_heading(words)) {
      words_ = words_.empty()
                   ? words
                   : std::string_view(
                         words_.data(),
                         static_cast<std::size_t>(words.data() + words.size() - words_.data()));
    } else {
      open_ = false;
      words_ = {};
    }
  }

  void close() {
    if (open_ && !words_.empty()) {
      found_.push_back({heading_, words_});
    }
    open_ = false;
    words_ = {};
  }

  // The continued locations of the headings kept, of all those opened.
  std::vector<ContinuedLocation> of(const std::vector<SceneHeading>& headings) {
    close();
    std::vector<ContinuedLocation> kept;
    auto heading = headings.begin();
    for (const ContinuedLocation& continued : found_) {
      while (heading != headings.end() && heading->line < continued.line) {
        ++heading;
      }
      if (heading != headings.end() && heading->line == continued.line) {
        kept.push_back(continued);
      }
    }
    return kept;
  }

 private:
  static bool continues_heading(std::string_view words) {
    const std::string_view first_word = words.substr(0, DecodedLine(words).find_space(0));
    return has_letter(words) && is_set_as_heading(words) && !first_word.ends_with(':') &&
           !words.ends_with(':') && !is_type_word_or_omitted(first_word);
  }

  bool open_ = false;
  std::size_t heading_ = 0;
  int column_ = 0;
  std::string_view words_;
  std::vector<ContinuedLocation> found_;
};

// A line read as a heading before the script is known whole, and what decides whether it is one.
struct Candidate {
  SceneHeading heading;
  int column;  // of the number of a numbered heading without a type word; of an unnumbered line
  bool dash_form = false;
  bool set_as_heading = false;   // of the dash form
  bool has_margin_copy = false;  // of a numbered heading
};

// Unnumbered headings of the conventional form stand at the leftmost column of those of the
// script, give or take a few blanks; upper-case dialogue that begins with INT or EXT, indented
// as dialogue is (a tab, an inch of the page), is none.
constexpr int kColumnSlack = 4;

bool is_leftmost(int column, int leftmost) {
  return column <= leftmost + kColumnSlack;
}

// In a printed script the right-margin number of a heading is one even where it is not the
// number at its start: a scene number that stands in the right margin's column, from the
// leftmost right-margin copy of the script's numbers on, is cut off the location.
std::string_view without_margin_number(const SceneHeading& heading, int margin_column) {
  const DecodedLine location(heading.location);
  const std::size_t last = location.non_spaces_before(location.size(), 0);
  std::size_t end = location.size();
  if (location.is(end - 1, '.')) {
    --end;
  }
  if (last == 0 || last >= end || !is_scene_number(location, last, end) ||
      column_of(heading.text, heading.location.substr(last)) < margin_column) {
    return heading.location;
  }
  return unicode::trim(heading.location.substr(0, last));
}

// The lines of conventional headings in a numbered script that stand at the leftmost column of
// such lines, merged into the dash-form ones in line order.
void add_conventional_lines(std::vector<std::size_t>& unnumbered,
                            const std::vector<std::pair<std::size_t, int>>& conventional) {
  int leftmost = INT_MAX;
  for (const auto& [line, column] : conventional) {
    leftmost = std::min(leftmost, column);
  }
  const std::size_t dash_form = unnumbered.size();
  for (const auto& [line, column] : conventional) {
    if (is_leftmost(column, leftmost)) {
      unnumbered.push_back(line);
    }
  }
  std::inplace_merge(unnumbered.begin(),
                     unnumbered.begin() + static_cast<std::ptrdiff_t>(dash_form), unnumbered.end());
}

SceneHeadings numbered_headings(std::string_view text, bool printed) {
  SceneHeadings found;
  Gathered<Candidate> candidates;
  ColumnCounts type_word_columns;
  int margin_column = INT_MAX;  // of the leftmost right-margin copy of a number, in print
  bool numbered = false;        // by a heading with a type word
  std::vector<std::pair<std::size_t, int>> conventional_lines;  // with their columns
  Continuations continuations;
  bool after_blank = true;
  for_each_line(text, [&](std::size_t index, std::string_view line) {
    const std::string_view words = without_indentation(line);
    const bool may_open = may_open_heading(words);
    const bool after = std::exchange(after_blank, words.empty());
    // A heading without a type word stands after an empty line, as every heading does.
    const auto heading = may_open && may_open_numbered_heading(words)
                             ? match_numbered_heading(words, after)
                             : std::nullopt;
    if (heading && !heading->type_word.empty()) {
      numbered = numbered || !heading->omitted_form;
      const int column = column_of(line, heading->type_word);
      type_word_columns.add(column);
      if (printed && !heading->margin_number.empty()) {
        margin_column = std::min(margin_column, column_of(line, heading->margin_number));
      }
      candidates.push_back(
          {{index, line, heading->scene_number, heading->type_word, heading->location},
           -1,
           false,
           false,
           !heading->margin_number.empty()});
      continuations.open(index, column);
      return;
    }
    if (heading) {  // without a type word
      candidates.push_back({{index, line, heading->scene_number, {}, heading->location},
                            column_of(line, heading->scene_number)});
      continuations.open(index, column_of(line, heading->location));
      return;
    }
    if (may_open && may_open_unnumbered_heading(words)) {
      if (match_unnumbered_heading(words)) {
        found.unnumbered_lines.push_back(index);
        continuations.close();
        return;
      }
      if (match_conventional_heading(words)) {
        conventional_lines.emplace_back(index, column_of(line, words));
        continuations.close();
        return;
      }
    }
    continuations.line(line);
  });
  if (!numbered) {
    return {};
  }
  // A number without a type word is a heading's where it stands in the margin, left of the
  // column where the headings' type words stand; one inside the text is none.
  const int words_column = type_word_columns.most_common();
  found.headings = candidates.taken(
      [words_column](const Candidate& candidate) { return candidate.column < words_column; },
      [margin_column](const Candidate& candidate) {
        SceneHeading heading = candidate.heading;
        if (margin_column != INT_MAX && !candidate.has_margin_copy && !heading.location.empty()) {
          heading.location = without_margin_number(heading, margin_column);
        }
        return heading;
      });
  found.continued_locations = continuations.of(found.headings);
  add_conventional_lines(found.unnumbered_lines, conventional_lines);
  return found;
}

// Numbered 1, 2, 3 ... in script order.
SceneHeadings auto_numbered(std::vector<SceneHeading> headings) {
  SceneHeadings found;
  found.headings = std::move(headings);
  for (std::size_t i = 0; i < found.headings.size(); ++i) {
    found.headings[i].scene_number = found.running_numbers.keep(std::to_string(i + 1));
  }
  return found;
}

SceneHeadings marked_unnumbered_headings(std::string_view text,
                                         const std::vector<MarkedHeading>& marks) {
  std::vector<SceneHeading> headings;
  headings.reserve(marks.size());
  MarkCursor cursor(marks);
  for_each_line(text, [&](std::size_t index, std::string_view line) {
    if (const MarkedHeading* mark = cursor.at(index)) {
      headings.push_back(marked_heading(index, line, *mark));
    }
  });
  return auto_numbered(std::move(headings));
}

// Which unnumbered headings a script has: those of the dash form alone, unless the script holds at
// least as many conventional ones; then those of both forms that are set as headings and stand at
// the leftmost column of them. Without a dash-form heading, the conventional ones at their
// leftmost column.
struct UnnumberedForms {
  std::size_t dash_form = 0, conventional = 0;
  int leftmost_conventional = INT_MAX, leftmost = INT_MAX;

  void add(const Candidate& candidate) {
    if (candidate.dash_form) {
      ++dash_form;
      if (candidate.set_as_heading) {
        leftmost = std::min(leftmost, candidate.column);
      }
    } else {
      leftmost_conventional = std::min(leftmost_conventional, candidate.column);
      leftmost = std::min(leftmost, candidate.column);
    }
  }
  // After every candidate has been added once, the conventional ones counted once more.
  void count(const Candidate& candidate) {
    if (!candidate.dash_form && is_leftmost(candidate.column, leftmost_conventional)) {
      ++conventional;
    }
  }

  bool keeps(const Candidate& candidate) const {
    if (dash_form == 0) {
      return is_leftmost(candidate.column, leftmost_conventional);
    }
    if (conventional < dash_form) {
      return candidate.dash_form;
    }
    return (!candidate.dash_form || candidate.set_as_heading) &&
           is_leftmost(candidate.column, leftmost);
  }
};

SceneHeadings unnumbered_headings(std::string_view text) {
  Gathered<Candidate> candidates;
  UnnumberedForms forms;
  Continuations continuations;
  for_each_line(text, [&](std::size_t index, std::string_view line) {
    const std::string_view words = without_indentation(line);
    const bool may_open = may_open_heading(words) && may_open_unnumbered_heading(words);
    if (const auto dash = may_open ? match_unnumbered_heading(words) : std::nullopt) {
      candidates.push_back({{index, line, {}, dash->type_word, dash->location},
                            column_of(line, words),
                            true,
                            is_set_as_heading(words)});
      forms.add(candidates.back());
      continuations.close();
    } else if (const auto conventional =
                   may_open ? match_conventional_heading(words) : std::nullopt) {
      candidates.push_back({{index, line, {}, conventional->type_word, conventional->location},
                            column_of(line, words)});
      forms.add(candidates.back());
      continuations.open(index, column_of(line, words));
    } else {
      continuations.line(line);
    }
  });
  candidates.for_each([&](const Candidate& candidate) { forms.count(candidate); });
  SceneHeadings found = auto_numbered(
      candidates.taken([&](const Candidate& candidate) { return forms.keeps(candidate); },
                       [](const Candidate& candidate) { return candidate.heading; }));
  found.continued_locations = continuations.of(found.headings);
  return found;
}

}  // namespace

SceneHeadings find_scene_headings(const ScriptText& script, bool has_explicit_numbers) {
  const std::string_view text = script.text;
  const std::vector<MarkedHeading>& marked_headings = script.marked_headings;
  if (!marked_headings.empty()) {
    return has_explicit_numbers ? marked_numbered_headings(text, marked_headings)
                                : marked_unnumbered_headings(text, marked_headings);
  }
  return has_explicit_numbers ? numbered_headings(text, !script.line_positions.empty())
                              : unnumbered_headings(text);
}

}  // namespace tavrin
