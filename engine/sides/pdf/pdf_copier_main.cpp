// tavrin-pdf-copier SECONDS MEMORY SCRIPT: makes the PDFs that the request on standard input asks
// for (pdf_copy_request.h) of pages of the PDF script that it holds, within SECONDS of processor
// time and MEMORY bytes of address space, and writes them, or the failure to make them, to
// standard output. SCRIPT only names the file in failures.

#include <new>
#include <stdexcept>
#include <string>

#include "engine/process/bounded_child.h"
#include "engine/process/field_encoding.h"
#include "engine/sides/pdf/pdf_copy_request.h"
#include "engine/sides/pdf/pdf_page_copier.h"
#include "tavrin/engine_error.h"

namespace {

void copy(const std::string& input, const tavrin::ChildBudget& budget,
          const std::filesystem::path& script, const std::function<void(std::string_view)>& write) {
  const auto failed = [&](const std::string& reason) {
    write(tavrin::encode_failure(tavrin::EngineError(script, "could not be copied: " + reason)));
  };
  try {
    const tavrin::CopyRequest request = tavrin::decode_copy_request(input);
    tavrin::copy_pdf_pages(request.pdf, request.copies,
                           [&](std::string pdf) { write(tavrin::encode_copied_pdf(pdf)); });
  } catch (const tavrin::PageCopyError& failure) {
    failed(failure.what());
  } catch (const std::bad_alloc&) {
    failed("its pages need more than " + std::to_string(budget.memory >> 20) +
           " MiB of memory to copy; it may be damaged");
  } catch (const std::invalid_argument&) {
    failed("the request to copy its pages is malformed");
  }
}

}  // namespace

int main(int argc, char** argv) {
  return tavrin::run_bounded_child(
      argc, argv, "tavrin-pdf-copier",
      [](std::string input, const tavrin::ChildBudget& budget, const std::filesystem::path& script,
         const std::function<void(std::string_view)>& write) {
        copy(input, budget, script, write);
      });
}
