#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/analysis/scene_headings.h"
#include "engine/script/script_text.h"
#include "tavrin/sides.h"

namespace tavrin {

// "{script name} sides {first}-{last}.pdf" in the script's folder, the scene numbers written as
// in scene file names (clean_scene_number).
std::filesystem::path sides_path(const std::filesystem::path& script, std::string_view first,
                                 std::string_view last);

// A script as the sides take it: its path, which names it in failures and gives the sides' folder
// and name, its text, its own bytes when it was read as a PDF (empty otherwise), and the headings
// of its analysis (find_scene_headings) in its numbering mode, at which it is cut into parts.
struct SidesScript {
  const std::filesystem::path& path;
  const ScriptText& script;
  std::string_view pdf;
  std::span<const SceneHeading> headings;
  bool has_explicit_numbers = true;
};

// Throws EngineError unless the script was read as a PDF.
void require_pdf(const SidesScript& script);

// The file that write_sides writes when no output is given: sides_path of the first and last
// chosen parts. Throws EngineError when the script is not a PDF or no part is chosen.
std::filesystem::path default_sides_path(const SidesScript& script,
                                         std::span<const std::string> chosen_rows);

// Writes each sides of the batch: the pages that hold the chosen parts, in script order and each
// once, or in the order given, each group of parts with its pages (page_runs), with the text of
// other scenes on them struck out, each part's start and end marked, a header on each page and
// the character's lines highlighted (sides_pages), and the stamp across each page. A file named
// as an output is replaced; without one, the default name never replaces a file, sides marked by
// hand among them, and becomes "{name} (2).pdf", "{name} (3).pdf", ... instead. Every name is
// checked and every PDF made before the first file is written, and the files are written
// together. Throws EngineError when the script is not a PDF, when a sides has no part chosen,
// when a day or a recipient cannot name a file, or when the pages cannot be copied; nothing is
// written then.
std::vector<SidesSummary> write_sides(const SidesScript& script,
                                      std::span<const SidesOptions> batch);

}  // namespace tavrin
