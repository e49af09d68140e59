/*
 * Turns chosen pages of a PDF script into finished PDFs by way of a separate copier process.
 * copy_sides builds the requests with pages_to_copy, encodes them together with the script's
 * bytes, runs the helper within the budget and decodes its output. A copier that fails, or an
 * answer that does not fit the request, ends in an EngineError that names the script.
 */
#include "engine/sides/pdf/pdf_sides.h"

#include <stdexcept>

#include "engine/sides/pdf/pdf_copy_request.h"
#include "tavrin/engine_error.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCopierName = "tavrin-pdf-copier";

std::string failure_of(HelperOutcome::End end, const PdfBudget& budget) {
  switch (end) {
    case HelperOutcome::End::out_of_time:
      return "could not be copied: its pages took too long to copy; it may be damaged";
    case HelperOutcome::End::too_much_output:
      // The budget is counted in bytes and shown in MiB: 268435456 becomes 256.
      return "could not be copied: the copies of its pages take more than " +
             std::to_string(budget.memory >> 20) + " MiB; it may be damaged";
    // Also reached with End::done, when the copier finished but its output could not be decoded or
    // held the wrong number of PDFs.
    default:
      return "could not be copied: the copier of its pages failed; it may be damaged";
  }
}

}  // namespace

fs::path pdf_copier_program() {
  return helper_program(kCopierName, TAVRIN_PDF_COPIER_IN_BUILD);
}

std::vector<PagesToCopy> pages_to_copy(std::span<const PdfPage> pages,
                                       const std::vector<SidesPages>& sides,
                                       const fs::path& script) {
  std::vector<PagesToCopy> copies;
  for (const SidesPages& side : sides) {
    PagesToCopy& copy = copies.emplace_back(PagesToCopy{{}, side.two_up, side.stamp});
    for (const ChosenPage& chosen : side.pages) {
      // ChosenPage counts pages from 0, PageToCopy and the message from 1: in a script of 3 pages,
      // index 3 is refused as page 4.
      if (chosen.page >= pages.size()) {
        throw EngineError(script, "has no page " + std::to_string(chosen.page + 1));
      }
      copy.pages.push_back({chosen.page + 1, pages[chosen.page], chosen.struck, chosen.drawn});
    }
  }
  return copies;
}

std::vector<std::string> copy_sides(std::string_view pdf, std::span<const PdfPage> pages,
                                    const std::vector<SidesPages>& sides, const fs::path& script,
                                    const PdfBudget& budget) {
  const std::vector<PagesToCopy> copies = pages_to_copy(pages, sides, script);
  const HelperOutcome outcome =
      run_helper(pdf_copier_program(), encode_copy_request(pdf, copies), script, budget);
  if (outcome.end == HelperOutcome::End::done) {
    try {
      std::vector<std::string> copied = decode_copied_pdfs(outcome.output);
      // write_sides takes the first PDF without looking, so an answer with fewer or more PDFs than
      // were asked for is refused whole.
      if (copied.size() == copies.size()) {
        return copied;
      }
    } catch (const std::invalid_argument&) {
      // as for a copier that died
    }
  }
  throw EngineError(script, failure_of(outcome.end, budget));
}

}  // namespace tavrin
