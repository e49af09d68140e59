#pragma once

// The pages of a PDF script as the reader hands them to the copier of pages. Plain C++17, since
// the copier's unit is compiled as such (engine/pdf_page_copier.h).

#include <cstddef>
#include <vector>

namespace tavrin {

// A page of a PDF as its reader showed it: the object that holds the page, the box, in the
// page's own coordinates, that was shown turned clockwise by `rotation` degrees (0 to 359), and
// how many words it found there. The positions of the page's lines are measured from the top of
// that box as shown.
struct PdfPage {
  int object = 0;
  int generation = 0;
  double left = 0, bottom = 0, right = 0, top = 0;
  int rotation = 0;
  std::size_t words = 0;

  friend bool operator==(const PdfPage& a, const PdfPage& b) {
    return a.object == b.object && a.generation == b.generation && a.left == b.left &&
           a.bottom == b.bottom && a.right == b.right && a.top == b.top &&
           a.rotation == b.rotation && a.words == b.words;
  }
};

// A stretch of a page, in points from the top of the page as shown.
struct PageStretch {
  double top = 0, bottom = 0;

  friend bool operator==(const PageStretch& a, const PageStretch& b) {
    return a.top == b.top && a.bottom == b.bottom;
  }
};

// A page of a PDF script that holds some of the chosen scene parts, and the stretches of it that
// hold text of no chosen part.
struct ChosenPage {
  std::size_t page = 0;  // zero-based
  std::vector<PageStretch> struck;

  friend bool operator==(const ChosenPage& a, const ChosenPage& b) {
    return a.page == b.page && a.struck == b.struck;
  }
};

}  // namespace tavrin
