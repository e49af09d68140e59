#pragma once

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/analysis/scene_parts.h"
#include "engine/script/script_text.h"
#include "tavrin/sides.h"

namespace tavrin {

// "{script name} sides {first}-{last}.pdf" in the script's folder, the scene numbers written as
// in scene file names (clean_scene_number).
std::filesystem::path sides_path(const std::filesystem::path& script, std::string_view first,
                                 std::string_view last);

// A script as the sides take it: its path, which names it in failures and gives the sides' folder
// and name, its text, and its own bytes when it was read as a PDF (empty otherwise).
struct SidesScript {
  const std::filesystem::path& path;
  const ScriptText& script;
  std::string_view pdf;
};

// Throws EngineError unless the script was read as a PDF.
void require_pdf(const SidesScript& script);

// The file that write_sides writes when no output is given: sides_path of the first and last
// chosen parts. Throws EngineError when the script is not a PDF or no part is chosen.
std::filesystem::path default_sides_path(const SidesScript& script,
                                         std::span<const ScenePart> parts,
                                         bool has_explicit_numbers,
                                         std::span<const std::string> chosen_rows);

// Writes the sides of the chosen parts of the script's parts (cut_scene_parts), which the rows
// choose in the script's numbering mode: the pages that hold them, in script order and each once,
// with the text of other scenes on them struck out (chosen_pages, copy_sides). A file named as the
// output is replaced; without an output, the default name never replaces a file, sides marked by
// hand among them, and becomes "{name} (2).pdf", "{name} (3).pdf", ... instead. Throws EngineError
// when the script is not a PDF, when no part is chosen, or when its pages cannot be copied;
// nothing is written then.
SidesSummary write_sides(const SidesScript& script, std::span<const ScenePart> parts,
                         bool has_explicit_numbers, const SidesOptions& options);

}  // namespace tavrin
