#include "engine/analysis/standard_page.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "engine/text/ascii_text.h"
#include "engine/text/lines.h"
#include "engine/text/unicode_text.h"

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
  if (text.size() <= width) {
    return 1;  // no more characters than bytes
  }
  std::size_t rows = 1, column = 0, length = 0;
  // The word of `length` characters that ends here goes on the row, or begins the next.
  const auto place_word = [&] {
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
    length = 0;
  };
  for (const char c : text) {
    if (c == ' ') {
      place_word();
    } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      ++length;  // a character begins here
    }
  }
  place_word();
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
  // Sets a line of `rows` rows after `blanks` blank lines, and gives its position. A speech goes
  // on after the line when `speech_goes_on`.
  LinePosition set(LineKind kind, std::size_t rows, std::size_t blanks, bool speech_goes_on) {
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
    return place(rows, kind == LineKind::speech, speech_goes_on);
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
  // a line that runs onto another page stands there, from the head of the page. A speech leaves
  // a row for (MORE) at the foot of a page that it goes on from, and takes one for its repeated
  // cue at the head of the next.
  LinePosition place(std::size_t rows, bool speech, bool speech_goes_on) {
    double top = foot();
    for (;;) {
      const std::size_t room = kLinesPerPage - row_;
      if (speech ? rows < room || (rows == room && !speech_goes_on) : rows <= room) {
        break;
      }
      rows -= speech && room > 0 ? room - 1 : room;
      new_page();
      row_ = speech ? 1 : 0;
      top = kTextTop;
    }
    row_ += rows;
    return {page_, top, foot()};
  }

  std::size_t page_ = 0;
  std::size_t row_ = 0;
};

// Tells each line of the script what it is, the lines asked for in ascending order.
class LineKinds {
 public:
  LineKinds(std::span<const SceneHeading> headings, std::span<const std::size_t> cue_lines)
      : heading_(headings.begin()),
        headings_end_(headings.end()),
        cue_(cue_lines.begin()),
        cues_end_(cue_lines.end()) {}

  // The heading on the line, or null.
  const SceneHeading* heading_at(std::size_t line) {
    while (heading_ != headings_end_ && heading_->line < line) {
      ++heading_;
    }
    return heading_ != headings_end_ && heading_->line == line ? &*heading_ : nullptr;
  }

  bool is_cue(std::size_t line) {
    while (cue_ != cues_end_ && *cue_ < line) {
      ++cue_;
    }
    return cue_ != cues_end_ && *cue_ == line;
  }

 private:
  std::span<const SceneHeading>::iterator heading_, headings_end_;
  std::span<const std::size_t>::iterator cue_, cues_end_;
};

bool is_blank(std::string_view line) {
  // Most lines begin with a printable ASCII character, or with blanks before one.
  const std::size_t first = first_not_blank(line);
  if (first != std::string_view::npos && line[first] > ' ' && line[first] < 0x7f) {
    return false;
  }
  return unicode::trim(line).empty();
}

}  // namespace

class StandardPagesMaker {
 public:
  explicit StandardPagesMaker(std::span<const SceneHeading> headings) : kinds_(headings, {}) {
    pages_.places.headings.reserve(headings.size());
  }

  // Sets the line, a cue or not; a line of text follows it when `text_follows`.
  void set(std::size_t index, std::string_view line, bool is_cue, bool text_follows) {
    const SceneHeading* heading = kinds_.heading_at(index);
    started_ = started_ || heading != nullptr;
    if (!started_ || is_blank(line)) {
      if (heading != nullptr) {  // a marked heading without words
        pages_.places.headings.push_back(layout_.blank());
        pages_.places.last_text = pages_.places.headings.back();
      }
      blanks_ += started_ ? 1 : 0;
      in_speech_ = false;
      return;
    }
    const LineKind kind = heading != nullptr ? LineKind::heading
                          : is_cue           ? LineKind::cue
                          : in_speech_       ? LineKind::speech
                                             : LineKind::other;
    in_speech_ = kind == LineKind::cue || kind == LineKind::speech;
    const LinePosition place =
        layout_.set(kind, rows_of(kind, line, heading), blanks_, in_speech_ && text_follows);
    if (heading != nullptr) {
      pages_.places.headings.push_back(place);
    }
    pages_.places.last_text = place;  // a line with text takes a row at least
    blanks_ = 0;
  }

  StandardPages pages() && {
    for (std::size_t page = 0; page < layout_.pages(); ++page) {
      pages_.pages.push_back({std::to_string(page + 1), PageStretch{kTextTop, kTextBottom}});
    }
    return std::move(pages_);
  }

 private:
  LineKinds kinds_;
  StandardLayout layout_;
  StandardPages pages_;
  std::size_t blanks_ = 0;
  bool started_ = false, in_speech_ = false;
};

StandardPageSetter::StandardPageSetter(std::span<const SceneHeading> headings)
    : maker_(std::make_unique<StandardPagesMaker>(headings)) {}

StandardPageSetter::~StandardPageSetter() = default;

// Each line is set once the next one tells whether text follows it.
void StandardPageSetter::line(std::string_view line, bool is_cue) {
  if (held_) {
    maker_->set(index_ - 1, held_->first, held_->second, !is_blank(line));
  }
  held_.emplace(line, is_cue);
  ++index_;
}

StandardPages StandardPageSetter::pages() && {
  if (held_) {
    maker_->set(index_ - 1, held_->first, held_->second, false);
  }
  return std::move(*maker_).pages();
}

StandardPages standard_pages(std::string_view text, std::span<const SceneHeading> headings,
                             std::span<const std::size_t> cue_lines) {
  StandardPageSetter setter(headings);
  LineKinds cues({}, cue_lines);
  std::size_t index = 0;
  for (const std::string_view line : Lines(text)) {
    setter.line(line, cues.is_cue(index++));
  }
  return std::move(setter).pages();
}

}  // namespace tavrin
