/*
 * Copies the pages of a PDF script that hold chosen scenes into a new PDF and reports what it
 * took. The text is cut into scene parts, the chosen rows pick parts, the parts decide the pages,
 * and the copied pages go out as one file. Writing comes last, so a throw in an earlier step
 * leaves the output path unwritten.
 */
#include "engine/sides_export.h"

#include <algorithm>
#include <unordered_set>

#include "engine/atomic_file.h"
#include "engine/engine_error.h"
#include "engine/pdf_sides.h"
#include "engine/scene_export.h"
#include "engine/scene_pages.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;

std::vector<const ScenePart*> chosen_parts(const std::vector<ScenePart>& parts,
                                           bool has_explicit_numbers,
                                           const std::vector<std::string>& chosen_rows) {
  const std::unordered_set<std::string> chosen(chosen_rows.begin(), chosen_rows.end());
  std::vector<const ScenePart*> taken;
  for (const ScenePart& part : parts) {
    // No chosen rows means the whole script. Walking the parts, not the rows, keeps script order
    // and takes a part once: rows B, A, B with A earlier in the script give A, then B.
    if (chosen.empty() || chosen.contains(row_key_of(part, has_explicit_numbers))) {
      taken.push_back(&part);
    }
  }
  return taken;
}

}  // namespace

fs::path sides_path(const fs::path& script, const std::string& first, const std::string& last) {
  return script.parent_path() /
         (base_name_of(script.filename().string()) + " sides " + clean_scene_number(first) + "-" +
          clean_scene_number(last) + ".pdf");
}

void require_pdf(const fs::path& script, const PrintedScript& printed) {
  if (printed.pdf.empty()) {
    throw EngineError(quoted(script) +
                      " is not a PDF: sides are copied from the pages of a PDF script");
  }
}

SidesSummary write_sides(const fs::path& script, const PrintedScript& printed,
                         bool has_explicit_numbers, const SidesOptions& options) {
  require_pdf(script, printed);
  const std::string& text = printed.script.text;
  // The chosen parts point into this vector, so it must stay unchanged until the summary is
  // filled.
  const std::vector<ScenePart> parts = cut_scene_parts(text, has_explicit_numbers);
  const std::vector<const ScenePart*> taken =
      chosen_parts(parts, has_explicit_numbers, options.chosen_rows);
  // Naming the file below calls front() and back(), which need at least one part.
  if (taken.empty()) {
    throw EngineError("None of the chosen scenes is in " + quoted(script));
  }
  const std::vector<ChosenPage> pages = chosen_pages(text, printed.script.line_positions, taken);
  PdfSides source(printed.pdf, script);
  const std::string sides = source.sides(pages, options.two_up);

  SidesSummary summary;
  summary.path = options.output.empty()
                     ? sides_path(script, taken.front()->scene_number, taken.back()->scene_number)
                     : options.output;
  for (const ScenePart* part : taken) {
    summary.scene_numbers.push_back(part->scene_number);
  }
  // Counts the script pages chosen, whether or not two_up is set.
  summary.page_count = pages.size();
  write_file_atomically(summary.path, sides);
  return summary;
}

}  // namespace tavrin
