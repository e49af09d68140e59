#pragma once

// What a reader of a PDF sees of it: its words, whether a strike mark covers them, and whether
// qpdf finds the file sound.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin::test {

struct SeenWord {
  std::string text;
  bool struck = false;       // most of the paper around its letters is grey rather than white
  bool highlighted = false;  // most of it is yellow
  std::string font{};
  double left = 0, top = 0, right = 0, bottom = 0;  // points from the page's top left corner
};

// The words of each page, in poppler's reading order.
std::vector<std::vector<SeenWord>> seen_pages(std::string_view pdf);

// The text of each page as poppler gives it, as pdftotext does.
std::vector<std::string> page_texts(std::string_view pdf);

// The page sizes in points, width and height, as shown.
struct PageSize {
  double width = 0, height = 0;
};
std::vector<PageSize> page_sizes(std::string_view pdf);

// Whether `qpdf --check` passes the file without errors or warnings.
bool passes_qpdf_check(const std::filesystem::path& pdf);

}  // namespace tavrin::test
