#include "engine/analysis/standard_page.h"

#include <algorithm>
#include <string>

#include "engine/unicode_text.h"

namespace tavrin {
namespace {

constexpr double kInch = 72;  // points
constexpr double kLineHeight = kInch / 6;
constexpr double kTextTop = kInch;
constexpr std::size_t kLinesPerPage = 54;
constexpr double kTextBottom = kTextTop + kLinesPerPage * kLineHeight;

constexpr std::size_t kActionWidth = 60, kDialogueWidth = 35, kParentheticalWidth = 25;
constexpr std::size_t kBlankLinesBeforeHeading = 2;
// Lines that must follow on the same page: a heading's blank line and first line of its scene,
// a cue's first line of speech and the (MORE) that would follow it.
constexpr std::size_t kKeptAfterHeading = 2, kKeptAfterCue = 2;

enum class LineKind { heading, cue, speech, other };

// The rows that the words take when wrapped at `width` characters; a word longer than a row is
// cut.
std::size_t wrapped_rows(std::string_view text, std::size_t width) {
  std::size_t rows = 1, column = 0;
  for (std::size_t begin = 0; begin < text.size();) {
    const std::size_t blank = std::min(text.find(' ', begin), text.size());
    const std::size_t length = unicode::code_point_count(text.substr(begin, blank - begin));
    if (length > 0) {
      if (column > 0 && column + 1 + length > width) {
        ++rows;
        column = 0;
      }
      column += (column > 0 ? 1 : 0) + length;
      for (; column > width; column -= width) {
        ++rows;
      }
    }
    begin = blank + 1;
  }
  return rows;
}

// The line's words, without the indentation and the revision marks after them.
std::string_view printed_words(std::string_view line) {
  std::string_view words = unicode::trim(line);
  while (words.ends_with('*')) {
    words = unicode::trim(words.substr(0, words.size() - 1));
  }
  return words;
}

// The heading's words as the page sets them: from its type word to the end of its location,
// without the scene numbers in the margins.
std::string_view heading_words(const SceneHeading& heading) {
  const std::string_view first = heading.type_word.empty() ? heading.location : heading.type_word;
  if (first.data() == nullptr || heading.location.data() == nullptr) {
    return printed_words(heading.text);
  }
  return {first.data(), static_cast<std::size_t>(heading.location.data() + heading.location.size() -
                                                 first.data())};
}

std::size_t rows_of(LineKind kind, std::string_view line, const SceneHeading* heading) {
  switch (kind) {
    case LineKind::heading:
      return wrapped_rows(heading_words(*heading), kActionWidth);
    case LineKind::speech: {
      const std::string_view words = printed_words(line);
      return wrapped_rows(words, words.starts_with('(') ? kParentheticalWidth : kDialogueWidth);
    }
    case LineKind::cue:
      return 1;
    case LineKind::other:
      break;
  }
  return wrapped_rows(printed_words(line), kActionWidth);
}

class StandardLayout {
 public:
  // Sets a line of `rows` rows after `blanks` blank lines, and gives its position.
  LinePosition set(LineKind kind, std::size_t rows, std::size_t blanks) {
    if (row_ == 0) {
      blanks = 0;
    } else if (kind == LineKind::heading) {
      blanks = std::max(blanks, kBlankLinesBeforeHeading);
    }
    const std::size_t kept = kind == LineKind::heading ? kKeptAfterHeading
                             : kind == LineKind::cue   ? kKeptAfterCue
                                                       : 0;
    if (row_ > 0 && row_ + blanks + (kept > 0 ? rows + kept : 1) > kLinesPerPage) {
      new_page();
      blanks = 0;
    }
    row_ += blanks;
    return place(rows, kind == LineKind::speech);
  }

  // A blank line stands without height at the foot of the line above it.
  LinePosition blank() const { return {page_, foot(), foot()}; }

  std::size_t pages() const { return page_ + 1; }

 private:
  double foot() const { return kTextTop + static_cast<double>(row_) * kLineHeight; }

  void new_page() {
    ++page_;
    row_ = 0;
  }

  // The rows from the current one on, those that the page has no room for on the pages after;
  // a line that runs onto another page stands there, from the head of the page.
  LinePosition place(std::size_t rows, bool speech) {
    double top = foot();
    while (rows > kLinesPerPage - row_) {
      const std::size_t room = kLinesPerPage - row_;
      rows -= speech && room > 0 ? room - 1 : room;  // a row for (MORE)
      new_page();
      row_ = speech ? 1 : 0;  // the repeated cue
      top = kTextTop;
    }
    row_ += rows;
    return {page_, top, foot()};
  }

  std::size_t page_ = 0;
  std::size_t row_ = 0;
};

}  // namespace

StandardPages standard_pages(std::string_view text, std::span<const SceneHeading> headings,
                             std::span<const std::size_t> cue_lines) {
  StandardPages standard;
  StandardLayout layout;
  auto heading = headings.begin();
  auto cue = cue_lines.begin();
  std::size_t index = 0, blanks = 0;
  bool started = false, in_speech = false;
  for (const std::string_view line : Lines(text)) {
    while (heading != headings.end() && heading->line < index) {
      ++heading;
    }
    while (cue != cue_lines.end() && *cue < index) {
      ++cue;
    }
    const bool is_heading = heading != headings.end() && heading->line == index;
    started = started || is_heading;
    if (!started || unicode::trim(line).empty()) {
      standard.positions.push_back(layout.blank());
      blanks += started ? 1 : 0;
      in_speech = false;
    } else {
      const bool is_cue = cue != cue_lines.end() && *cue == index;
      const LineKind kind = is_heading  ? LineKind::heading
                            : is_cue    ? LineKind::cue
                            : in_speech ? LineKind::speech
                                        : LineKind::other;
      standard.positions.push_back(
          layout.set(kind, rows_of(kind, line, is_heading ? &*heading : nullptr), blanks));
      blanks = 0;
      in_speech = kind == LineKind::cue || kind == LineKind::speech;
    }
    ++index;
  }
  for (std::size_t page = 0; page < layout.pages(); ++page) {
    standard.pages.push_back({std::to_string(page + 1), PageStretch{kTextTop, kTextBottom}});
  }
  return standard;
}

}  // namespace tavrin
