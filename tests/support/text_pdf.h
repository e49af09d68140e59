#pragma once

// PDFs with texts set at given places, for the tests of the PDF reader and for the PDF form of a
// screenplay.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin::samples {

// A text set in Liberation Mono at 12 points (ten characters to the inch) on a US letter page of
// 85 columns by 66 lines: `column` tenths of an inch from the left edge, on the line `line`
// sixths of an inch from the top. Either may be a fraction. A text may be turned clockwise about
// its start.
struct PlacedText {
  double column = 0;
  double line = 0;
  std::string text;
  double degrees_turned = 0;
};
using TextPage = std::vector<PlacedText>;

std::string text_pdf(const std::vector<TextPage>& pages);

// The pages of a text of printed pages, a form feed before each page after the first (the
// screenplay fixtures' NAME.pages): each run of text, split where two blanks or more stand
// between runs, set where the page puts it, column 0 an inch from the left edge and line 0 half
// an inch from the top.
std::vector<TextPage> printed_pages(std::string_view pages_text);

// A PDF whose pages hold nothing but a picture, as a scanner makes them.
std::string scanned_pdf(std::size_t page_count);

}  // namespace tavrin::samples
