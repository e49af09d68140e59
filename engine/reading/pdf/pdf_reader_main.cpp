// tavrin-pdf-reader SECONDS MEMORY SCRIPT PARENT: reads a PDF script from standard input within
// SECONDS of processor time and MEMORY bytes of address space, and writes its text, or the failure
// to read it, to standard output (script_text_encoding.h). SCRIPT only names the file in failures.
// The reader ends when its parent, the process PARENT, does.

#include <new>
#include <string>

#include "engine/process/bounded_child.h"
#include "engine/reading/pdf/pdf_script.h"
#include "engine/reading/pdf/script_text_encoding.h"
#include "tavrin/engine_error.h"

namespace {

std::string encoded_reading(const std::string& bytes, const std::filesystem::path& script,
                            std::size_t memory) {
  try {
    return tavrin::encode_script_text(tavrin::pdf_script_text(bytes, script));
  } catch (const tavrin::EngineError& failure) {
    return tavrin::encode_failure(failure);
  } catch (const std::bad_alloc&) {
    return tavrin::encode_failure(
        tavrin::EngineError(script, "needs more than " + std::to_string(memory >> 20) +
                                        " MiB of memory to read; it may be damaged"));
  }
}

}  // namespace

int main(int argc, char** argv) {
  return tavrin::run_bounded_child(
      argc, argv, "tavrin-pdf-reader",
      [](std::string input, const tavrin::ChildBudget& budget, const std::filesystem::path& script,
         const std::function<void(std::string_view)>& write) {
        write(encoded_reading(input, script, budget.memory));
      });
}
