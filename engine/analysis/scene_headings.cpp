#include "engine/analysis/scene_headings.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "engine/analysis/heading_match.h"
#include "engine/text/decoded_line.h"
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

SceneHeadings numbered_headings(std::string_view text) {
  SceneHeadings found;
  GatheredHeadings headings;
  for_each_line(text, [&](std::size_t index, std::string_view line) {
    const std::string_view words = without_indentation(line);
    const bool may_open = may_open_heading(words);
    if (const auto heading = may_open && may_open_numbered_heading(words)
                                 ? match_numbered_heading(words)
                                 : std::nullopt) {
      headings.push_back(
          {index, line, heading->scene_number, heading->type_word, heading->location});
    } else if (may_open && may_open_unnumbered_heading(words) &&
               (match_unnumbered_heading(words) || match_conventional_heading(words))) {
      found.unnumbered_lines.push_back(index);
    }
  });
  found.headings = headings.taken();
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

SceneHeadings unnumbered_headings(std::string_view text) {
  struct Candidate {
    SceneHeading heading;
    bool conventional_only;  // a heading only when the script has no dash-form heading
  };
  Gathered<Candidate> candidates;
  bool has_dash_form = false;
  for_each_line(text, [&](std::size_t index, std::string_view line) {
    const std::string_view words = without_indentation(line);
    const bool may_open = may_open_heading(words) && may_open_unnumbered_heading(words);
    if (const auto dash = may_open ? match_unnumbered_heading(words) : std::nullopt) {
      has_dash_form = true;
      candidates.push_back({{index, line, {}, dash->type_word, dash->location}, false});
    } else if (const auto conventional =
                   may_open ? match_conventional_heading(words) : std::nullopt) {
      candidates.push_back(
          {{index, line, {}, conventional->type_word, conventional->location}, true});
    }
  });
  std::vector<SceneHeading> headings = candidates.taken(
      [has_dash_form](const Candidate& candidate) {
        return !has_dash_form || !candidate.conventional_only;
      },
      [](const Candidate& candidate) { return candidate.heading; });
  return auto_numbered(std::move(headings));
}

}  // namespace

SceneHeadings find_scene_headings(std::string_view text,
                                  const std::vector<MarkedHeading>& marked_headings,
                                  bool has_explicit_numbers) {
  if (!marked_headings.empty()) {
    return has_explicit_numbers ? marked_numbered_headings(text, marked_headings)
                                : marked_unnumbered_headings(text, marked_headings);
  }
  return has_explicit_numbers ? numbered_headings(text) : unnumbered_headings(text);
}

}  // namespace tavrin
