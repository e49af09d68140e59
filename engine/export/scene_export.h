#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/analysis/scene_headings.h"
#include "engine/analysis/scene_parts.h"
#include "engine/files/atomic_file.h"
#include "engine/script/script_text.h"
#include "tavrin/created_files.h"
#include "tavrin/earlier_exports.h"
#include "tavrin/export_options.h"
#include "tavrin/export_summary.h"
#include "tavrin/stop_request.h"

namespace tavrin {

// A script as the export takes it: its path, which gives the output folder and the file names,
// its text, and for a PDF script its own bytes (read_script).
struct ExportedScript {
  const std::filesystem::path& path;
  const ScriptText& script;
  std::string_view pdf;
};

// Bundles the script's parts (its cut) that the options keep into groups and writes one
// file per group into the output folder, beside the script unless the request names another, in
// the numbering mode given. The PDFs of pdf_files are made from the script's bytes and the
// positions of the lines of its text, when it has those bytes; when its pages cannot be copied,
// nothing is written. Throws an exception derived from std::exception whose what() names what
// failed.
ExportSummary export_scenes(const ExportedScript& script, const SceneCut& cut,
                            bool has_explicit_numbers, const ExportOptions& options,
                            const ExportRequest& request = {}, const ExportProgress& progress = {});

}  // namespace tavrin
