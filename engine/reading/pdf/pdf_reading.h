#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string_view>

#include "engine/process/bounded_process.h"
#include "engine/script/script_text.h"
#include "engine/text/ascii_text.h"
#include "engine/text/lines.h"
#include "tavrin/stop_request.h"

namespace tavrin {

// Whether the bytes are a PDF: they begin with "%PDF-", after a byte-order mark or blank lines,
// as other readers take it.
inline bool is_pdf(std::string_view bytes) {
  return skip_ascii_white_space(without_byte_order_mark(bytes)).starts_with("%PDF-");
}

// The PDF script's text (pdf_script.h) as read by tavrin-pdf-reader within the budget: poppler
// cannot be stopped from outside while it reads.
// `script` only names the file in failures. Throws EngineError saying what went wrong, also when
// the reader ran out of time or memory, and Stopped when `stop` asked it to stop, which ends the
// reader at once.
ScriptText read_pdf_script(std::string_view bytes, const std::filesystem::path& script,
                           const PdfBudget& budget = {}, const StopRequest& stop = {});

// The reader program: the one beside the running executable, as the installation places it, and
// otherwise the one of the build that made this program, for runs from the build folder.
std::filesystem::path pdf_reader_program();

}  // namespace tavrin
