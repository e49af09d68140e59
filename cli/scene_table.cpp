#include "cli/scene_table.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/unicode_text.h"

namespace tavrin::cli {
namespace {

using Cells = std::array<std::string, 5>;

constexpr std::size_t column_gap = 2;

Cells cells_of(const AnalysisRow& row) {
  return {row.scene_number, row.int_ext, row.location, row.parts, row.omitted ? "yes" : ""};
}

std::string table_line(const Cells& cells, const std::array<std::size_t, 5>& widths) {
  std::string line;
  for (std::size_t column = 0; column < cells.size(); ++column) {
    line += cells[column];
    line.append(widths[column] - unicode::code_point_count(cells[column]) + column_gap, ' ');
  }
  line.erase(line.find_last_not_of(' ') + 1);
  return line + "\n";
}

}  // namespace

std::string scene_table(const std::vector<AnalysisRow>& rows) {
  std::vector<Cells> lines = {{"Scene#", "I/E", "Location", "Parts", "Omitted"}};
  std::transform(rows.begin(), rows.end(), std::back_inserter(lines), cells_of);
  std::array<std::size_t, 5> widths{};
  for (const Cells& cells : lines) {
    for (std::size_t column = 0; column < cells.size(); ++column) {
      widths[column] = std::max(widths[column], unicode::code_point_count(cells[column]));
    }
  }
  std::string table;
  for (const Cells& cells : lines) {
    table += table_line(cells, widths);
  }
  return table;
}

}  // namespace tavrin::cli
