#include "engine/sides/sides_file.h"

#include <utility>

#include "engine/files/atomic_file.h"
#include "engine/script/scene_file_name.h"
#include "engine/sides/pdf/pdf_sides.h"
#include "engine/sides/scene_pages.h"
#include "tavrin/engine_error.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;

// The parts that the rows and the parts' numbers choose, in script order.
std::vector<const ScenePart*> chosen_parts(const SidesScript& script,
                                           std::span<const ScenePart> parts,
                                           bool has_explicit_numbers,
                                           std::span<const std::string> chosen_rows,
                                           std::span<const std::string> part_numbers = {}) {
  require_pdf(script);
  const ChosenRows chosen(chosen_rows, has_explicit_numbers, part_numbers);
  std::vector<const ScenePart*> chosen_parts;
  for (const ScenePart& part : parts) {
    if (chosen.take(part.scene_number)) {
      chosen_parts.push_back(&part);
    }
  }
  if (chosen_parts.empty()) {
    throw EngineError(script.path, "holds none of the chosen scenes");
  }
  return chosen_parts;
}

// The path, or when a file stands there the first of "{stem} (2){extension}", ... that is free.
fs::path free_path(const fs::path& path) {
  fs::path free = path;
  for (int copy = 2; fs::exists(fs::symlink_status(free)); ++copy) {
    free = path.parent_path() /
           (path.stem().string() + " (" + std::to_string(copy) + ")" + path.extension().string());
  }
  return free;
}

fs::path first_to_last_path(const fs::path& script, const std::vector<const ScenePart*>& parts) {
  return sides_path(script, parts.front()->scene_number, parts.back()->scene_number);
}

}  // namespace

void require_pdf(const SidesScript& script) {
  if (script.pdf.empty()) {
    throw EngineError(script.path, "is not a PDF: sides are copied from the pages of a PDF script");
  }
}

fs::path sides_path(const fs::path& script, std::string_view first, std::string_view last) {
  return script.parent_path() / (base_name_of(script.filename().string()) + " sides " +
                                 clean_scene_number(std::string(first)) + "-" +
                                 clean_scene_number(std::string(last)) + ".pdf");
}

fs::path default_sides_path(const SidesScript& script, std::span<const ScenePart> parts,
                            bool has_explicit_numbers, std::span<const std::string> chosen_rows) {
  return first_to_last_path(script.path,
                            chosen_parts(script, parts, has_explicit_numbers, chosen_rows));
}

SidesSummary write_sides(const SidesScript& script, std::span<const ScenePart> parts,
                         bool has_explicit_numbers, const SidesOptions& options) {
  const std::vector<const ScenePart*> chosen =
      chosen_parts(script, parts, has_explicit_numbers, options.chosen_rows, options.chosen_parts);
  const std::vector<ChosenPage> pages =
      chosen_pages(script.script.text, script.script.line_positions, chosen);
  const std::string sides = std::move(
      copy_sides(script.pdf, script.script.pdf_pages, {{pages, options.two_up}}, script.path)
          .front());

  SidesSummary summary;
  summary.path =
      options.output.empty() ? free_path(first_to_last_path(script.path, chosen)) : options.output;
  for (const ScenePart* part : chosen) {
    summary.scene_numbers.emplace_back(part->scene_number);
  }
  summary.page_count = pages.size();
  // A file named with -o may be a link to the file meant; what is no regular file is refused.
  write_file_atomically(summary.path, sides,
                        {.write_through_links = true, .protect = protected_file(script.path)});
  return summary;
}

}  // namespace tavrin
