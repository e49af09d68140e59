#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/process/bounded_process.h"
#include "engine/script/pdf_pages.h"
#include "engine/sides/pdf/pdf_page_copier.h"

namespace tavrin {

// A PDF to make of pages of a PDF script: the pages in the order given, each with the stretches
// of it to strike out and what else to draw over it, two to a landscape sheet with two_up, and
// the text, if any, stamped across each page.
struct SidesPages {
  std::vector<ChosenPage> pages;
  bool two_up = false;
  std::string stamp{};
};

// The PDFs of the pages, in order, copied from the script's bytes as copy_pdf_pages copies them
// (pdf_page_copier.h), by tavrin-pdf-copier within the budget: qpdf cannot be stopped from
// outside while it copies. `pages` are the script's pages as its reader showed them
// (ScriptText::pdf_pages). `script` only names the file in failures: throws EngineError ("could
// not be copied: ...") when the pages cannot be copied, also when the copier does not find a
// page as the reader showed it and when the copying runs out of time or memory, and when a page
// is not among the script's.
std::vector<std::string> copy_sides(std::string_view pdf, std::span<const PdfPage> pages,
                                    const std::vector<SidesPages>& sides,
                                    const std::filesystem::path& script,
                                    const PdfBudget& budget = {});

// The PDFs to make as the copier takes them, each page with the page as the reader showed it.
// Throws EngineError when a page is not among the script's.
std::vector<PagesToCopy> pages_to_copy(std::span<const PdfPage> pages,
                                       const std::vector<SidesPages>& sides,
                                       const std::filesystem::path& script);

// The copier program (helper_program).
std::filesystem::path pdf_copier_program();

}  // namespace tavrin
