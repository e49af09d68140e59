/*
 * Writes the sides of a PDF script: one PDF with the pages on which the chosen scenes stand.
 * write_sides cuts the script into scene parts, keeps those that the rows choose, finds their
 * pages, has them copied and only then settles the path and writes the file. default_sides_path
 * makes the same choice of parts to give the default name without copying anything. The parts are
 * views into the script's text, so the PrintedScript must outlive them.
 */
#include "engine/sides/sides_export.h"

#include <algorithm>
#include <utility>

#include "engine/export/scene_export.h"
#include "engine/files/atomic_file.h"
#include "engine/script/scene_file_name.h"
#include "engine/sides/pdf/pdf_sides.h"
#include "engine/sides/scene_pages.h"
#include "tavrin/engine_error.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;

// The script's scene parts and those of them that the rows choose, in script order.
struct TakenParts {
  std::vector<ScenePart> parts;
  // Points into `parts`. Moving the struct keeps these pointers good, since the vector's storage
  // moves along; a copy's pointers would still lead to the original.
  std::vector<const ScenePart*> taken;
};

TakenParts taken_parts(const fs::path& script, const ScriptText& text, bool has_explicit_numbers,
                       const std::vector<std::string>& chosen_rows) {
  TakenParts parts{cut_scene_parts(text, has_explicit_numbers), {}};
  const ChosenRows chosen(chosen_rows, has_explicit_numbers);
  for (const ScenePart& part : parts.parts) {
    if (chosen.take(part)) {
      parts.taken.push_back(&part);
    }
  }
  // Past this check `taken` has at least one part, which first_to_last_path needs for front() and
  // back().
  if (parts.taken.empty()) {
    throw EngineError(script, "holds none of the chosen scenes");
  }
  return parts;
}

// The path, or when a file stands there the first of "{stem} (2){extension}", ... that is free.
fs::path free_path(const fs::path& path) {
  fs::path free = path;
  // symlink_status does not follow links, so a link whose target is gone also counts as taken.
  // Each try starts from the first path: "a.pdf", "a (2).pdf", "a (3).pdf".
  for (int copy = 2; fs::exists(fs::symlink_status(free)); ++copy) {
    free = path.parent_path() /
           (path.stem().string() + " (" + std::to_string(copy) + ")" + path.extension().string());
  }
  return free;
}

fs::path first_to_last_path(const fs::path& script, const std::vector<const ScenePart*>& taken) {
  return sides_path(script, taken.front()->scene_number, taken.back()->scene_number);
}

}  // namespace

std::string sides_contents(const SidesSummary& summary) {
  // Gives "1 page, scenes 4" or "3 pages, scenes 4, 5".
  std::string contents = std::to_string(summary.page_count) +
                         (summary.page_count == 1 ? " page, scenes " : " pages, scenes ");
  for (const std::string& scene : summary.scene_numbers) {
    contents += (&scene == &summary.scene_numbers.front() ? "" : ", ") + scene;
  }
  return contents;
}

fs::path sides_path(const fs::path& script, const std::string& first, const std::string& last) {
  // Names only the first and last scene, so scenes between them need not be in the file; a single
  // scene gives its number twice.
  return script.parent_path() /
         (base_name_of(script.filename().string()) + " sides " + clean_scene_number(first) + "-" +
          clean_scene_number(last) + ".pdf");
}

fs::path default_sides_path(const fs::path& script, const PrintedScript& printed,
                            bool has_explicit_numbers,
                            const std::vector<std::string>& chosen_rows) {
  // The temporary TakenParts lives until the whole call is done, which keeps the parts behind the
  // pointers alive.
  return first_to_last_path(
      script, taken_parts(script, printed.script, has_explicit_numbers, chosen_rows).taken);
}

void require_pdf(const fs::path& script, const PrintedScript& printed) {
  if (printed.pdf.empty()) {
    throw EngineError(script, "is not a PDF: sides are copied from the pages of a PDF script");
  }
}

SidesSummary write_sides(const fs::path& script, const PrintedScript& printed,
                         bool has_explicit_numbers, const SidesOptions& options) {
  require_pdf(script, printed);
  const TakenParts parts =
      taken_parts(script, printed.script, has_explicit_numbers, options.chosen_rows);
  const std::vector<ChosenPage> pages =
      chosen_pages(printed.script.text, printed.script.line_positions, parts.taken);
  // One entry is asked for and copy_sides returns as many PDFs as entries, so front() exists. No
  // stamp, marks or header are set, so only the strike-outs are drawn.
  const std::string sides = std::move(
      copy_sides(printed.pdf, printed.script.pdf_pages, {{pages, options.two_up}}, script).front());

  SidesSummary summary;
  // A path given in the options is taken as it stands; only the default name steps aside for a
  // file already there.
  summary.path =
      options.output.empty() ? free_path(first_to_last_path(script, parts.taken)) : options.output;
  for (const ScenePart* part : parts.taken) {
    summary.scene_numbers.push_back(part->scene_number);
  }
  // Counts script pages, not sheets: 5 pages with two_up fill 3 sheets but are reported as 5.
  summary.page_count = pages.size();
  // A file named with -o may be a link to the file meant; what is no regular file is refused.
  write_file_atomically(summary.path, sides,
                        {.write_through_links = true, .protect = protected_file(script)});
  return summary;
}

}  // namespace tavrin
