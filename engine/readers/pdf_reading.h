#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string_view>

#include "engine/script_text.h"
#include "engine/stop_request.h"

namespace tavrin {

// What reading one PDF may take. Poppler cannot be stopped from outside while it reads, and some
// small files make it work for minutes or take gigabytes, so the PDF is read by a program of its
// own, tavrin-pdf-reader, which is killed when it runs out of time and cannot take more memory
// than its share.
struct PdfBudget {
  std::chrono::seconds time{20};              // of processor and of wall-clock time each
  std::size_t memory = std::size_t{1} << 30;  // of address space
};

// The PDF script's text (pdf_script.h) as read by tavrin-pdf-reader within the budget.
// `script` only names the file in failures. Throws EngineError saying what went wrong, also when
// the reader ran out of time or memory, and Stopped when `stop` asked it to stop, which ends the
// reader at once.
ScriptText read_pdf_script(std::string_view bytes, const std::filesystem::path& script,
                           const PdfBudget& budget = {}, const StopRequest& stop = {});

// The reader program: the one beside the running executable, as the installation places it, and
// otherwise the one of the build that made this program, for runs from the build folder.
std::filesystem::path pdf_reader_program();

}  // namespace tavrin
