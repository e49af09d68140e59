#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene_pages.h"

namespace tavrin {

// The pages of a PDF script, from which PDFs of some of them are made.
class PdfSides {
 public:
  // Reads the script's pages from its bytes, which must outlive this object. `script` only
  // names the file in failures: a PDF whose pages cannot be read throws EngineError saying so.
  PdfSides(std::string_view pdf, const std::filesystem::path& script);
  ~PdfSides();
  PdfSides(const PdfSides&) = delete;
  PdfSides& operator=(const PdfSides&) = delete;

  // A PDF of the given pages, in the order given. The pages are copied as they stand, text, fonts
  // and pictures alike, and each struck stretch is covered by a light grey band with a diagonal
  // line through it, under which the text stays readable. With `two_up`, two pages stand side
  // by side on each sheet, shrunk to fit, the sheet being the first page turned to landscape.
  // Throws EngineError when the pages cannot be copied.
  std::string sides(const std::vector<ChosenPage>& pages, bool two_up);

 private:
  struct Source;
  std::unique_ptr<Source> source_;
};

}  // namespace tavrin
