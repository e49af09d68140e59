/*
 * Hands the scene list to write_aligned_table as seven columns of string views, taking each row's
 * cells by index from the rows, their facts and the page texts marked beforehand.
 */
#include "cli/scene_table.h"

#include <array>
#include <string>
#include <string_view>

#include "cli/aligned_table.h"

namespace tavrin::cli {

void write_scene_table(std::ostream& out, const std::vector<AnalysisRow>& rows,
                       std::span<const SceneFacts> facts) {
  // The pages are marked where estimated, texts of their own that outlive the cells.
  std::vector<std::string> pages;
  pages.reserve(rows.size());
  for (const SceneFacts& row : facts) {
    pages.push_back(marked_pages(row));
  }
  write_aligned_table(
      out,
      std::array<std::string_view, 7>{"Scene#", "I/E", "Location", "Pages", "Page", "Parts",
                                      "Omitted"},
      rows.size(), [&](std::size_t i) {
        // One index reads rows, pages and facts alike, so facts needs an entry for each row.
        const AnalysisRow& row = rows[i];
        return std::array<std::string_view, 7>{
            row.scene_number,        row.int_ext, row.location, pages[i], facts[i].page, row.parts,
            row.omitted ? "yes" : ""};
      });
}

}  // namespace tavrin::cli
