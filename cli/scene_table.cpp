#include "cli/scene_table.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "tavrin/utf8.h"

namespace tavrin::cli {
namespace {

constexpr std::size_t kColumns = 7;
constexpr std::size_t kColumnGap = 2;
// Lines are handed on in pieces of about this size.
constexpr std::size_t kPieceBytes = std::size_t{1} << 16;

using Cells = std::array<std::string_view, kColumns>;
using Widths = std::array<std::size_t, kColumns>;

constexpr Cells kHeadingLine = {"Scene#", "I/E", "Location", "Pages", "Page", "Parts", "Omitted"};

// The pages are marked where estimated, a text of its own that lives as long as the cells.
Cells cells_of(const AnalysisRow& row, const SceneFacts& facts, const std::string& pages) {
  return {row.scene_number,        row.int_ext, row.location, pages, facts.page, row.parts,
          row.omitted ? "yes" : ""};
}

void widen_to(Widths& widths, const Cells& cells) {
  for (std::size_t column = 0; column < kColumns; ++column) {
    const std::size_t width = unicode::code_point_count(cells[column]);
    if (width <= kWidestPaddedCell) {
      widths[column] = std::max(widths[column], width);
    }
  }
}

// Text handed on in pieces, with the blanks at the end of each line left out.
class TablePieces {
 public:
  explicit TablePieces(std::ostream& out) : out_(out) { piece_.reserve(kPieceBytes + 1024); }
  ~TablePieces() { flush(); }
  TablePieces(const TablePieces&) = delete;
  TablePieces& operator=(const TablePieces&) = delete;

  void line(const Cells& cells, const Widths& widths) {
    line_start_ = piece_.size();
    for (std::size_t column = 0; column < kColumns; ++column) {
      const std::size_t width = unicode::code_point_count(cells[column]);
      cell(cells[column]);
      piece_.append(std::max(widths[column], width) - width + kColumnGap, ' ');
    }
    const std::size_t last = piece_.find_last_not_of(' ');
    piece_.resize(last == std::string::npos || last < line_start_ ? line_start_ : last + 1);
    piece_ += '\n';
    if (piece_.size() >= kPieceBytes) {
      flush();
    }
  }

 private:
  // A cell larger than a piece goes out directly, but for its final blanks, which may end the line.
  void cell(std::string_view text) {
    if (text.size() < kPieceBytes) {
      piece_ += text;
      return;
    }
    const std::size_t blanks =
        text.size() - 1 - std::min(text.find_last_not_of(' '), text.size() - 1);
    flush();
    out_.write(text.data(), static_cast<std::streamsize>(text.size() - blanks));
    line_start_ = 0;
    piece_.append(blanks, ' ');
  }

  void flush() {
    out_.write(piece_.data(), static_cast<std::streamsize>(piece_.size()));
    piece_.clear();
  }

  std::ostream& out_;
  std::string piece_;
  std::size_t line_start_ = 0;
};

}  // namespace

void write_scene_table(std::ostream& out, const std::vector<AnalysisRow>& rows,
                       std::span<const SceneFacts> facts) {
  std::vector<std::string> pages;
  pages.reserve(rows.size());
  for (const SceneFacts& row : facts) {
    pages.push_back(marked_pages(row));
  }
  Widths widths{};
  widen_to(widths, kHeadingLine);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    widen_to(widths, cells_of(rows[i], facts[i], pages[i]));
  }
  TablePieces table(out);
  table.line(kHeadingLine, widths);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    table.line(cells_of(rows[i], facts[i], pages[i]), widths);
  }
}

}  // namespace tavrin::cli
