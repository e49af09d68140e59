#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace tavrin::cli {

// A cell wider than this many code points, as wide as a terminal or wider, widens no column:
// it stands unpadded, so that one long location does not pad every other line to its width.
inline constexpr std::size_t kWidestPaddedCell = 100;

// The widths of a table's columns: those of their longest cells in code points, counting only
// cells of at most kWidestPaddedCell.
void widen_columns(std::span<std::size_t> widths, std::span<const std::string_view> cells);

// Lines of a table handed on to the stream in pieces, each cell padded to its column's width and
// two blanks apart, without the blanks at the end of each line.
class TableLines {
 public:
  explicit TableLines(std::ostream& out);
  ~TableLines();
  TableLines(const TableLines&) = delete;
  TableLines& operator=(const TableLines&) = delete;

  void line(std::span<const std::string_view> cells, std::span<const std::size_t> widths);

 private:
  void cell(std::string_view text);
  void flush();

  std::ostream& out_;
  std::string piece_;
  std::size_t line_start_ = 0;
};

// An aligned table: the heading line, then `lines` lines whose cells cells_of(i) gives, as an
// array like the heading's (called twice for each line, to measure and to write).
template <std::size_t Columns, typename CellsOf>
void write_aligned_table(std::ostream& out, const std::array<std::string_view, Columns>& heading,
                         std::size_t lines, const CellsOf& cells_of) {
  std::array<std::size_t, Columns> widths{};
  widen_columns(widths, heading);
  for (std::size_t i = 0; i < lines; ++i) {
    widen_columns(widths, cells_of(i));
  }
  TableLines table(out);
  table.line(heading, widths);
  for (std::size_t i = 0; i < lines; ++i) {
    table.line(cells_of(i), widths);
  }
}

}  // namespace tavrin::cli
