#include "cli/scene_table.h"

#include <array>
#include <string>
#include <string_view>

#include "cli/aligned_table.h"

namespace tavrin::cli {

std::string revised_text(const RevisionFacts& revisions) {
  if (!revisions.revised()) {
    return {};
  }
  const std::string_view colour = revisions.latest_colour();
  return (colour.empty() ? std::string("yes") : std::string(colour)) + ", " +
         std::to_string(revisions.revised_lines) +
         (revisions.revised_lines == 1 ? " line" : " lines");
}

std::string_view revised_heading(bool any_revised) {
  return any_revised ? "Revised" : "";
}

void write_scene_table(std::ostream& out, const std::vector<AnalysisRow>& rows,
                       std::span<const SceneFacts> facts) {
  // The pages are marked where estimated, texts of their own that outlive the cells.
  std::vector<std::string> pages, revised;
  pages.reserve(rows.size());
  revised.reserve(rows.size());
  bool any_revised = false;
  for (const SceneFacts& row : facts) {
    pages.push_back(marked_pages(row));
    revised.push_back(revised_text(row.revisions));
    any_revised = any_revised || row.revisions.revised();
  }
  write_aligned_table(
      out,
      std::array<std::string_view, 8>{"Scene#", "I/E", "Location", "Pages", "Page", "Parts",
                                      "Omitted", revised_heading(any_revised)},
      rows.size(), [&](std::size_t i) {
        const AnalysisRow& row = rows[i];
        return std::array<std::string_view, 8>{
            row.scene_number,         row.int_ext, row.location, pages[i], facts[i].page, row.parts,
            row.omitted ? "yes" : "", revised[i]};
      });
}

}  // namespace tavrin::cli
