/*
 * Runs the PDF reader as a child process and turns its outcome into a script text or an exception.
 * read_pdf_script tests the outcome in order: a stop first, then exit status 0 with output that
 * decodes, and last the wording of failure_of for the rest. Status 0 does not mean that the PDF
 * was read, since the reader also writes encoded failures to its output and exits with 0.
 */
#include "engine/readers/pdf_reading.h"

#include <signal.h>
#include <unistd.h>
#if defined(__APPLE__)
#include <mach-o/dyld.h>
#endif

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/bounded_process.h"
#include "engine/engine_error.h"
#include "engine/script_text_encoding.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;

constexpr const char* kReaderName = "tavrin-pdf-reader";

fs::path running_executable() {
#if defined(__APPLE__)
  std::uint32_t size = 0;
  // With no buffer the call fails but sets size to the bytes needed, the closing NUL included,
  // which is cut off below.
  _NSGetExecutablePath(nullptr, &size);
  std::string path(size, '\0');
  if (_NSGetExecutablePath(path.data(), &size) != 0) {
    return {};
  }
  path.resize(path.find('\0'));
  return path;
#else
  std::error_code error;
  return fs::read_symlink("/proc/self/exe", error);
#endif
}

std::string failure_of(const ProcessOutcome& outcome) {
  // The reader's soft processor limit ends it with SIGXCPU, so that signal counts as running out
  // of time too.
  const bool out_of_time =
      outcome.end == ProcessOutcome::End::out_of_time ||
      (outcome.end == ProcessOutcome::End::signalled && outcome.status == SIGXCPU);
  if (out_of_time) {
    return "took too long to read; it may be damaged";
  }
  if (outcome.end == ProcessOutcome::End::too_much_output) {
    return "gives too much text to read; it may be damaged";
  }
  return "could not be read; it may be damaged";
}

}  // namespace

fs::path pdf_reader_program() {
  const fs::path executable = running_executable();
  if (!executable.empty()) {
    fs::path beside = executable.parent_path() / kReaderName;
    std::error_code error;
    if (fs::is_regular_file(beside, error)) {
      return beside;
    }
  }
  return TAVRIN_PDF_READER_IN_BUILD;
}

ScriptText read_pdf_script(std::string_view bytes, const fs::path& script, const PdfBudget& budget,
                           const StopRequest& stop) {
  // The arguments stand in the order that the reader's main takes them; the last, this process's
  // ID, lets the reader end when this process does.
  const ProcessOutcome outcome =
      run_bounded(pdf_reader_program(),
                  {std::to_string(budget.time.count()), std::to_string(budget.memory),
                   script.string(), std::to_string(::getpid())},
                  bytes, {budget.time, budget.memory}, stop);
  if (outcome.end == ProcessOutcome::End::stopped) {
    throw Stopped(script, "was not read: the reading was stopped");
  }
  if (outcome.end == ProcessOutcome::End::exited && outcome.status == 0) {
    try {
      return decode_script_text(outcome.output);
    } catch (const std::invalid_argument&) {
      // as for a reader that died
    }
  }
  throw EngineError(script, failure_of(outcome));
}

}  // namespace tavrin
