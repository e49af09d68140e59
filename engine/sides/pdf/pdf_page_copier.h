#pragma once

// Copies pages of a PDF into new PDFs with qpdf. Plain C++17, as is the unit behind it: Clang 14
// with GCC's C++ library does not compile qpdf's headers as C++20, and the fuzz build is that
// pair.

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/script/pdf_pages.h"

namespace tavrin {

// A page to copy as its reader showed it, with the stretches of it to strike out.
struct PageToCopy {
  std::size_t number = 0;  // counted from 1, for failures
  PdfPage page;
  std::vector<PageStretch> struck;
  PageDrawing drawn{};

  friend bool operator==(const PageToCopy& a, const PageToCopy& b) {
    return a.number == b.number && a.page == b.page && a.struck == b.struck && a.drawn == b.drawn;
  }
};

// A PDF to make: the pages in their order, two to a sheet with two_up, and the text, if any,
// stamped across each page (UTF-8).
struct PagesToCopy {
  std::vector<PageToCopy> pages;
  bool two_up = false;
  std::string stamp{};
};

// Why pages could not be copied, without the file's name.
class PageCopyError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What one page may take to copy; a page that needs more is taken as damaged. qpdf copies the
// objects that a page uses by recursion, one level for each object on the way, so that a long
// enough chain of them would overflow the stack; a page of a script uses a few dozen.
inline constexpr std::size_t kMaxPageObjects = 10000;
// The decoded content of a page, or of a form that it draws, is read for the resources that it
// uses; a page of a script holds a few kilobytes of it.
inline constexpr std::size_t kMaxContentBytes = std::size_t{32} << 20;

// Makes each PDF of `copies` from the pages of `pdf` and hands it to `take` as soon as it is
// made. A page is the object that holds it as the reader showed it, with the box in which it was
// shown, copied without the rest of the page tree, the page's annotations or its metadata, and
// with only those resources (fonts, pictures, forms ...) that its content uses. The streams are
// written as the script holds them, none decoded. Each struck stretch is covered by a light grey
// band with a diagonal line through it, under which the text stays readable; what the page's
// drawing asks for and the stamp are drawn over it in Helvetica, one of the fonts that every PDF
// reader has, as text that a reader finds: the header centred on its baseline, the scene marks
// in the left margin, the highlights in a light yellow under which the text stays black, and the
// stamp in light grey along the page's diagonal, at least 50 degrees up from the horizontal, so
// that a reader takes it apart from the page's own lines. Characters that Helvetica's encoding
// lacks are drawn as "?". With two_up, two
// pages stand side by side on each sheet, shrunk to fit, the sheet being the first page turned to
// landscape. Throws PageCopyError when the pages cannot be copied, also when the page that the
// object holds is not shown in the box that the reader gives, and std::bad_alloc.
void copy_pdf_pages(std::string_view pdf, const std::vector<PagesToCopy>& copies,
                    const std::function<void(std::string)>& take);

}  // namespace tavrin
