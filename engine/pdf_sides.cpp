/*
 * Builds PDFs from chosen pages of one PDF script with qpdf. The constructor parses the script
 * once and keeps its page handles; each call of sides copies the chosen pages into a new document,
 * strikes out stretches on the copies, pairs them on sheets if asked and returns the file's bytes.
 * Striking comes before pairing, so the bands shrink along with their pages. The source document
 * must stay alive until the result is written, because copied streams still take their data from
 * it.
 */
#include "engine/pdf_sides.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <exception>
#include <initializer_list>
#include <locale>
#include <memory>
#include <sstream>

#include "engine/engine_error.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;

using Rectangle = QPDFObjectHandle::Rectangle;

// The band leaves a quarter of an inch free at either side of the page.
constexpr double kBandInset = 18;  // points
// Grey runs from 0, black, to 1, white, so the line shows up darker than its band.
constexpr double kBandGrey = 0.85, kLineGrey = 0.45, kLineWidth = 1;

// PDF numbers take a point and no exponent, hence the classic locale and fixed notation. Trailing
// zeros go, then a bare point: 18 passes through "18.000000" and "18." to "18", and 0.85 stays
// "0.85". A tiny negative value would end as "-0" and becomes "0".
std::string number(double value) {
  std::ostringstream text;
  text.imbue(std::locale::classic());
  text.precision(6);
  text << std::fixed << value;
  std::string digits = text.str();
  digits.erase(digits.find_last_not_of('0') + 1);
  if (digits.back() == '.') {
    digits.pop_back();
  }
  return digits == "-0" ? "0" : digits;
}

// The page as shown: its crop box, turned as the page's /Rotate turns it.
struct ShownPage {
  Rectangle box;
  int rotation = 0;  // 0, 90, 180 or 270, clockwise

  // A quarter turn swaps the sides: a 612 by 792 box turned by 90 is shown 792 wide and 612 high.
  double width() const { return rotation % 180 == 0 ? box.urx - box.llx : box.ury - box.lly; }
  double height() const { return rotation % 180 == 0 ? box.ury - box.lly : box.urx - box.llx; }

  // The matrix from the shown page, in points from its top left corner downwards, to the page's
  // own coordinates.
  std::string matrix() const {
    const auto joined = [](std::initializer_list<double> values) {
      std::string text;
      for (const double value : values) {
        text += number(value) + " ";
      }
      return text + "cm\n";
    };
    // Each matrix sends the shown top left corner to the box corner that the turn brings there. At
    // 90 that is the lower left one, and (x, y) becomes (llx + y, lly + x): going right on the
    // shown page climbs the unturned one.
    switch (rotation) {
      case 90:
        return joined({0, 1, 1, 0, box.llx, box.lly});
      case 180:
        return joined({-1, 0, 0, 1, box.urx, box.lly});
      case 270:
        return joined({0, -1, -1, 0, box.urx, box.ury});
      default:
        return joined({1, 0, 0, -1, box.llx, box.ury});
    }
  }
};

ShownPage shown_page(QPDFPageObjectHelper& page) {
  QPDFObjectHandle rotate = page.getAttribute("/Rotate", false);
  // The remainder keeps the sign, so shown_page adds 4 before reducing again: -90 gives -1, then
  // 3, then 270, while 450 gives 1 and 90.
  const int turns = rotate.isInteger() ? static_cast<int>(rotate.getIntValue() / 90 % 4) : 0;
  return {page.getCropBox().getArrayAsRectangle(), (turns + 4) % 4 * 90};
}

// A dictionary of the page's resources that belongs to this page alone.
QPDFObjectHandle own_dictionary(QPDFObjectHandle parent, const std::string& key) {
  QPDFObjectHandle dictionary = parent.getKey(key);
  dictionary =
      dictionary.isDictionary() ? dictionary.shallowCopy() : QPDFObjectHandle::newDictionary();
  // The copy replaces the original in the parent, so entries added through the returned handle
  // reach this page but not others that shared the old dictionary.
  parent.replaceKey(key, dictionary);
  return dictionary;
}

// Names a graphics state that multiplies what it paints with what lies beneath, so that black
// text stays black under a grey band.
std::string add_multiply_state(QPDFPageObjectHelper& page) {
  // Asking for a copy if shared keeps the new entry out of resources that other pages inherit or
  // refer to.
  QPDFObjectHandle resources = page.getAttribute("/Resources", true);
  if (!resources.isDictionary()) {
    resources = QPDFObjectHandle::newDictionary();
    page.getObjectHandle().replaceKey("/Resources", resources);
  }
  int suffix = 1;
  const std::string name = resources.getUniqueResourceName("/TavrinStrike", suffix);
  own_dictionary(resources, "/ExtGState")
      .replaceKey(name, QPDFObjectHandle::parse("<< /Type /ExtGState /BM /Multiply >>"));
  return name;
}

// The matrix makes y grow downwards, so a stretch's top and bottom serve as they are. On a page
// 612 wide, a stretch from 100 to 160 gives the band "18 100 576 60 re" and a line from (18, 160)
// up to (594, 100).
std::string strike_marks(const ShownPage& shown, const std::vector<PageStretch>& struck,
                         const std::string& state) {
  const double left = kBandInset, right = shown.width() - kBandInset;
  std::string marks = "q\n" + state + " gs\n" + shown.matrix() + number(kBandGrey) + " g " +
                      number(kLineGrey) + " G " + number(kLineWidth) + " w\n";
  for (const PageStretch& stretch : struck) {
    marks += number(left) + " " + number(stretch.top) + " " + number(right - left) + " " +
             number(stretch.bottom - stretch.top) + " re f\n";
    marks += number(left) + " " + number(stretch.bottom) + " m " + number(right) + " " +
             number(stretch.top) + " l S\n";
  }
  return marks + "Q\n";
}

// Draws the marks over the page's own content, whose changes to the graphics state are undone
// first.
void strike(QPDF& pdf, QPDFPageObjectHelper& page, const std::vector<PageStretch>& struck) {
  if (struck.empty()) {
    return;
  }
  const std::string state = add_multiply_state(page);
  // This q pairs with the Q that opens the last stream. Without the pair, a matrix or clip left
  // over from the page's content would shift or hide the marks.
  page.addPageContents(QPDFObjectHandle::newStream(&pdf, "q\n"), true);
  page.addPageContents(
      QPDFObjectHandle::newStream(&pdf, "Q\n" + strike_marks(shown_page(page), struck, state)),
      false);
}

// Puts the pages two to a landscape sheet, in their order.
void put_two_up(QPDF& pdf) {
  QPDFPageDocumentHelper document(pdf);
  std::vector<QPDFPageObjectHelper> pages = document.getAllPages();
  if (pages.empty()) {
    return;
  }
  // The first page alone sets the sheet size: 612 by 792 gives sheets of 792 by 612, whatever size
  // the later pages have.
  const ShownPage first = shown_page(pages.front());
  const double width = std::max(first.width(), first.height());
  const double height = std::min(first.width(), first.height());
  std::vector<QPDFObjectHandle> forms;
  for (QPDFPageObjectHelper& page : pages) {
    // The form takes over the page's content before the page leaves the document, which in the end
    // holds only the sheets.
    forms.push_back(page.getFormXObjectForPage());
    document.removePage(page);
  }
  for (std::size_t index = 0; index < forms.size(); index += 2) {
    QPDFObjectHandle sheet = pdf.makeIndirectObject(
        QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 " + number(width) + " " +
                                number(height) + "] /Resources << /XObject << >> >> >>"));
    QPDFPageObjectHelper sheet_page(sheet);
    QPDFObjectHandle objects = sheet.getKey("/Resources").getKey("/XObject");
    std::string content;
    // An odd last page stands alone on the left half: three pages make two sheets.
    for (std::size_t half = 0; half < 2 && index + half < forms.size(); ++half) {
      const std::string name = "/Page" + std::to_string(half + 1);
      objects.replaceKey(name, forms[index + half]);
      const double left = static_cast<double>(half) * width / 2;
      // The form is scaled down to fit its half and keeps its proportions: a 612 by 792 page in a
      // half of 396 by 612 shrinks to about 0.65.
      content += sheet_page.placeFormXObject(forms[index + half], name,
                                             Rectangle(left, 0, left + width / 2, height), false);
    }
    sheet.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, content));
    document.addPage(sheet_page, false);
  }
}

std::string written(QPDF& pdf) {
  QPDFWriter writer(pdf);
  writer.setOutputMemory();
  writer.write();
  const std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
  // The size is passed along because PDF bytes may contain NULs.
  return {reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize()};
}

}  // namespace

// The page handles refer to objects of pdf, so both are kept together for as long as sides may be
// called.
struct PdfSides::Source {
  QPDF pdf;
  std::vector<QPDFPageObjectHelper> pages;
  fs::path script;
};

// qpdf tells its failures in exceptions of its own and of the standard library. Its own begin
// with the file's name, which the EngineError gives already: only their detail is kept.
template <typename Action>
auto telling_failures(const fs::path& script, Action action) {
  const auto failing = [&script](const std::string& detail) {
    return EngineError(script, "has pages that could not be copied: " + detail);
  };
  try {
    return action();
  } catch (const EngineError&) {
    // An EngineError raised inside the action, such as the one for a missing page, already names
    // the script and passes unchanged.
    throw;
  } catch (const QPDFExc& failure) {
    throw failing(failure.getMessageDetail());
  } catch (const std::exception& failure) {
    throw failing(failure.what());
  }
}

PdfSides::PdfSides(std::string_view pdf, const fs::path& script)
    : source_(std::make_unique<Source>()) {
  source_->script = script;
  telling_failures(script, [&] {
    source_->pdf.setSuppressWarnings(true);
    const std::string name = script.string();
    source_->pdf.processMemoryFile(name.c_str(), pdf.data(), pdf.size());
    // Listing the pages here makes a broken page tree fail in the constructor.
    source_->pages = QPDFPageDocumentHelper(source_->pdf).getAllPages();
    return 0;
  });
}

// Defined here because unique_ptr needs the complete Source to delete it.
PdfSides::~PdfSides() = default;

std::string PdfSides::sides(const std::vector<ChosenPage>& pages, bool two_up) {
  return telling_failures(source_->script, [&] {
    QPDF sides;
    sides.setSuppressWarnings(true);
    sides.emptyPDF();
    QPDFPageDocumentHelper document(sides);
    for (const ChosenPage& chosen : pages) {
      // Pages count from 0 but the message counts from 1: index 12 in a script of 12 pages reports
      // page 13.
      if (chosen.page >= source_->pages.size()) {
        throw EngineError(source_->script, "has no page " + std::to_string(chosen.page + 1));
      }
      document.addPage(source_->pages[chosen.page], false);
      // Adding a page of another document copies it, so the marks must go on the copy, now the
      // last page. The source page stays unmarked for later calls.
      QPDFPageObjectHelper copy = document.getAllPages().back();
      strike(sides, copy, chosen.struck);
    }
    if (two_up) {
      put_two_up(sides);
    }
    return written(sides);
  });
}

}  // namespace tavrin
