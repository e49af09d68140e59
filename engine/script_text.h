#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "engine/pdf_pages.h"

namespace tavrin {

// A scene heading that the script's format marks as one (a Final Draft "Scene Heading"
// paragraph, a Fountain heading), whatever its words.
struct MarkedHeading {
  std::size_t line = 0;      // zero-based line number in the script's text
  std::string scene_number;  // as the file gives it; empty when it gives none
  // The scene's printed length and the page it starts on, as the file states them ("1 2/8",
  // "12A"; a Final Draft file's scene properties); empty where it states none.
  std::string length{};
  std::string page{};

  friend bool operator==(const MarkedHeading&, const MarkedHeading&) = default;
};

// Where a line of a PDF script's text stands on the printed page: the zero-based page and the
// vertical extent, in points from the top of the page as shown. A line that the reader left
// blank has no height and stands at the foot of the line above it.
struct LinePosition {
  std::size_t page = 0;
  double top = 0, bottom = 0;

  friend bool operator==(const LinePosition&, const LinePosition&) = default;
};

// What the furniture of a printed page of a PDF script tells about the page.
struct PageFacts {
  // The page number as printed, without its trailing dot: "12", "12A" for a page inserted after
  // 12; empty where the page prints none.
  std::string label;
  // The stretch of the page that the script's lines may fill, the furniture of its margins left
  // out: the page's length when scenes are measured on it.
  PageStretch text_area{};
  // The revision label printed in the page's margin, its words as printed ("Blue Rev.
  // (11/02/26)", "PINK REVISIONS", a date), and its colour ("Blue", "Pink", "Double Blue" for a
  // second round of blue pages); each empty where the page prints none.
  std::string revision_label{};
  std::string revision_colour{};

  friend bool operator==(const PageFacts&, const PageFacts&) = default;
};

// A line of a PDF script's text beside which the page's right margin printed revision asterisks,
// and how many: a script that marks later rounds of revisions with more asterisks prints "**".
struct RevisionMark {
  std::size_t line = 0;  // zero-based line number in the script's text
  std::size_t asterisks = 0;

  friend bool operator==(const RevisionMark&, const RevisionMark&) = default;
};

// A script read as plain text with LF line ends, and the headings and the cues (the lines that
// name the speaker of a speech) that its format marks, in ascending order of line. A plain-text
// or PDF script marks none. A PDF script also gives the position of each line that ends with LF,
// in the order of the lines, its pages as its reader showed them and what their furniture told,
// both in the order of the pages, and its lines that carry revision marks, in ascending order of
// line; other formats give none.
struct ScriptText {
  std::string text;
  std::vector<MarkedHeading> marked_headings;
  // Need not be named where a script is built.
  std::vector<LinePosition> line_positions{};
  std::vector<PdfPage> pdf_pages{};
  std::vector<PageFacts> page_facts{};
  std::vector<RevisionMark> revision_marks{};
  std::vector<std::size_t> cue_lines{};  // zero-based
};

// The UTF-8 encoding of U+FEFF, which some editors write at the start of a text.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

inline std::string_view without_byte_order_mark(std::string_view text) {
  return text.starts_with(kByteOrderMark) ? text.substr(kByteOrderMark.size()) : text;
}

// The text with each CR LF and each lone CR turned into one LF.
std::string with_lf_line_ends(std::string bytes);

// The lines of a text cut at every LF and nowhere else, as views into the text. A text ending
// with LF gives an empty last line, and an empty text gives one empty line.
class Lines {
 public:
  explicit Lines(std::string_view text) : text_(text) {}

  class iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;

    iterator() = default;
    iterator(std::string_view text, std::size_t begin) : text_(text), begin_(begin) { find_end(); }

    std::string_view operator*() const { return text_.substr(begin_, end_ - begin_); }
    iterator& operator++() {
      begin_ = end_ == text_.size() ? std::string_view::npos : end_ + 1;
      find_end();
      return *this;
    }
    iterator operator++(int) {
      iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const iterator& other) const { return begin_ == other.begin_; }

   private:
    void find_end() {
      if (begin_ != std::string_view::npos) {
        end_ = std::min(text_.find('\n', begin_), text_.size());
      }
    }

    std::string_view text_;
    std::size_t begin_ = std::string_view::npos;
    std::size_t end_ = std::string_view::npos;
  };

  iterator begin() const { return {text_, 0}; }
  iterator end() const { return {}; }

 private:
  std::string_view text_;
};

}  // namespace tavrin
