/*
 * Measures cells in code points and writes padded lines through a buffer, so that the stream gets
 * large pieces instead of one write per cell. widen_columns has to see the cells before TableLines
 * writes them, since the widths are fixed by then. line builds in piece_ and flushes it once it
 * reaches 65536 bytes; the destructor writes what remains.
 */
#include "cli/aligned_table.h"

#include <algorithm>

#include "tavrin/utf8.h"

namespace tavrin::cli {
namespace {

constexpr std::size_t kColumnGap = 2;
// Lines are handed on in pieces of about this size.
constexpr std::size_t kPieceBytes = std::size_t{1} << 16;

}  // namespace

void widen_columns(std::span<std::size_t> widths, std::span<const std::string_view> cells) {
  for (std::size_t column = 0; column < widths.size() && column < cells.size(); ++column) {
    const std::size_t width = unicode::code_point_count(cells[column]);
    if (width <= kWidestPaddedCell) {
      widths[column] = std::max(widths[column], width);
    }
  }
}

TableLines::TableLines(std::ostream& out) : out_(out) {
  piece_.reserve(kPieceBytes + 1024);
}

TableLines::~TableLines() {
  flush();
}

void TableLines::line(std::span<const std::string_view> cells,
                      std::span<const std::size_t> widths) {
  line_start_ = piece_.size();
  for (std::size_t column = 0; column < cells.size(); ++column) {
    const std::size_t width = unicode::code_point_count(cells[column]);
    cell(cells[column]);
    // The maximum keeps the unsigned difference from wrapping: a cell of 120 code points in a
    // column of 10 gets just the gap of 2.
    piece_.append(std::max(widths[column], width) - width + kColumnGap, ' ');
  }
  const std::size_t last = piece_.find_last_not_of(' ');
  // The test against line_start_ keeps a blank line from being cut back into the line before it,
  // whose newline the search would find.
  piece_.resize(last == std::string::npos || last < line_start_ ? line_start_ : last + 1);
  piece_ += '\n';
  if (piece_.size() >= kPieceBytes) {
    flush();
  }
}

// A cell larger than a piece goes out directly, but for its final blanks, which may end the line.
void TableLines::cell(std::string_view text) {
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

void TableLines::flush() {
  out_.write(piece_.data(), static_cast<std::streamsize>(piece_.size()));
  piece_.clear();
}

}  // namespace tavrin::cli
