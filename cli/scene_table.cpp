#include "cli/scene_table.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "engine/unicode_text.h"

namespace tavrin::cli {
namespace {

constexpr std::size_t kColumns = 5;
constexpr std::size_t kColumnGap = 2;
// Lines are handed on in pieces of about this size.
constexpr std::size_t kPieceBytes = std::size_t{1} << 16;

using Cells = std::array<std::string_view, kColumns>;
using Widths = std::array<std::size_t, kColumns>;

constexpr Cells kHeadingLine = {"Scene#", "I/E", "Location", "Parts", "Omitted"};

Cells cells_of(const AnalysisRow& row) {
  return {row.scene_number, row.int_ext, row.location, row.parts, row.omitted ? "yes" : ""};
}

void widen_to(Widths& widths, const Cells& cells) {
  for (std::size_t column = 0; column < kColumns; ++column) {
    const std::size_t width = unicode::code_point_count(cells[column]);
    if (width <= kWidestPaddedCell) {
      widths[column] = std::max(widths[column], width);
    }
  }
}

void append_line(std::string& text, const Cells& cells, const Widths& widths) {
  const std::size_t line_start = text.size();
  for (std::size_t column = 0; column < kColumns; ++column) {
    text += cells[column];
    const std::size_t width = unicode::code_point_count(cells[column]);
    text.append(std::max(widths[column], width) - width + kColumnGap, ' ');
  }
  const std::size_t last = text.find_last_not_of(' ');
  text.resize(last == std::string::npos || last < line_start ? line_start : last + 1);
  text += '\n';
}

}  // namespace

void write_scene_table(std::ostream& out, const std::vector<AnalysisRow>& rows) {
  Widths widths{};
  widen_to(widths, kHeadingLine);
  for (const AnalysisRow& row : rows) {
    widen_to(widths, cells_of(row));
  }
  std::string piece;
  piece.reserve(kPieceBytes + 1024);
  append_line(piece, kHeadingLine, widths);
  for (const AnalysisRow& row : rows) {
    append_line(piece, cells_of(row), widths);
    if (piece.size() >= kPieceBytes) {
      out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
      piece.clear();
    }
  }
  out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
}

}  // namespace tavrin::cli
