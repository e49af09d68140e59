/*
 * Runs the PDF reader as a helper process within a budget and decodes its output into a
 * ScriptText; a run that ends any other way becomes Stopped or EngineError, both naming the
 * script.
 */
#include "engine/reading/pdf/pdf_reading.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/process/bounded_process.h"
#include "engine/reading/pdf/script_text_encoding.h"
#include "tavrin/engine_error.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;

constexpr const char* kReaderName = "tavrin-pdf-reader";

std::string failure_of(HelperOutcome::End end) {
  switch (end) {
    case HelperOutcome::End::out_of_time:
      return "took too long to read; it may be damaged";
    case HelperOutcome::End::too_much_output:
      return "gives too much text to read; it may be damaged";
    // Takes `done` too: read_pdf_script passes it here when the output does not decode.
    default:
      return "could not be read; it may be damaged";
  }
}

}  // namespace

fs::path pdf_reader_program() {
  return helper_program(kReaderName, TAVRIN_PDF_READER_IN_BUILD);
}

ScriptText read_pdf_script(std::string_view bytes, const fs::path& script, const PdfBudget& budget,
                           const StopRequest& stop) {
  const HelperOutcome outcome = run_helper(pdf_reader_program(), bytes, script, budget, stop);
  // Tested before the other ends, since failure_of has no wording for a stop and would call the
  // file damaged.
  if (outcome.end == HelperOutcome::End::stopped) {
    throw Stopped(script, "was not read: the reading was stopped");
  }
  if (outcome.end == HelperOutcome::End::done) {
    try {
      // Only std::invalid_argument falls through to the EngineError below; other exceptions reach
      // the caller unchanged.
      return decode_script_text(outcome.output);
    } catch (const std::invalid_argument&) {
      // as for a reader that died
    }
  }
  throw EngineError(script, failure_of(outcome.end));
}

}  // namespace tavrin
