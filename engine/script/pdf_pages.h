#pragma once

// The pages of a PDF script as the reader hands them to the copier of pages. Plain C++17, since
// the copier's unit is compiled as such (engine/pdf_page_copier.h).

#include <cstddef>
#include <string>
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

// A short line in the left margin of a page where a chosen scene starts or ends, with its number
// beside it, as sides are marked by hand: "START 14" above the line, "END 14" below it.
struct SceneMark {
  double y = 0;  // points from the top of the page as shown: the top of the heading, or the foot
                 // of the scene's last line
  bool start = true;
  std::string scene_number;

  friend bool operator==(const SceneMark& a, const SceneMark& b) {
    return a.y == b.y && a.start == b.start && a.scene_number == b.scene_number;
  }
};

// A box of a page, in points from its top left corner as shown.
struct PageBox {
  double left = 0, top = 0, right = 0, bottom = 0;

  friend bool operator==(const PageBox& a, const PageBox& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
  }
};

// What is drawn over a page of sides besides the strike marks: a line of text in its top margin,
// the marks of the scenes' starts and ends, and a light colour under the lines picked out.
struct PageDrawing {
  std::string header;          // UTF-8; empty for none
  double header_baseline = 0;  // points from the top of the page as shown
  std::vector<SceneMark> marks;
  std::vector<PageBox> highlights;

  friend bool operator==(const PageDrawing& a, const PageDrawing& b) {
    return a.header == b.header && a.header_baseline == b.header_baseline && a.marks == b.marks &&
           a.highlights == b.highlights;
  }
};

// A page of a PDF script that holds some of the chosen scene parts, the stretches of it that
// hold text of no chosen part, and what else is drawn over it.
struct ChosenPage {
  std::size_t page = 0;  // zero-based
  std::vector<PageStretch> struck;
  PageDrawing drawn{};

  friend bool operator==(const ChosenPage& a, const ChosenPage& b) {
    return a.page == b.page && a.struck == b.struck && a.drawn == b.drawn;
  }
};

}  // namespace tavrin
