/*
 * Draws pages with cairo into a PDF held in memory, either from text placed by column and line or
 * as a picture of print without any text. Both kinds go through pdf_of, which owns the cairo
 * objects and calls back once for each page. printed_pages goes the other way, from plain text
 * with form feeds to placed pieces that text_pdf can draw.
 */
#include "tests/support/text_pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <numbers>

namespace tavrin::samples {
namespace {

// Ten columns and six lines to the inch, which makes the page 612 by 792 points, or US Letter.
constexpr double kColumn = 7.2, kLine = 12;  // points
constexpr double kPageWidth = 85 * kColumn, kPageHeight = 66 * kLine;
// The baseline within a line, so that the letters fill the line's height.
constexpr double kBaseline = 0.75 * kLine;

// Cairo hands over the file in pieces, so each is added to the end of the string.
cairo_status_t append_to(void* bytes, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(bytes)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// A PDF of `page_count` pages, each drawn by draw(cairo, page index).
template <typename Draw>
std::string pdf_of(std::size_t page_count, Draw draw) {
  std::string bytes;
  cairo_surface_t* surface =
      cairo_pdf_surface_create_for_stream(append_to, &bytes, kPageWidth, kPageHeight);
  cairo_t* cairo = cairo_create(surface);
  for (std::size_t page = 0; page < page_count; ++page) {
    draw(cairo, page);
    cairo_show_page(cairo);
  }
  cairo_destroy(cairo);
  // Finishing writes out the rest of the PDF, so it must come before bytes is returned.
  cairo_surface_finish(surface);
  cairo_surface_destroy(surface);
  return bytes;
}

// A grey picture of lines of print, a tenth of the page's resolution.
void draw_scan(cairo_t* cairo) {
  cairo_surface_t* scan = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 85, 66);
  cairo_t* pen = cairo_create(scan);
  cairo_set_source_rgb(pen, 1, 1, 1);
  cairo_paint(pen);
  cairo_set_source_rgb(pen, 0.2, 0.2, 0.2);
  // Bars of 60 columns on every second row from 6 to 58, with blank rows between them.
  for (int line = 6; line < 60; line += 2) {
    cairo_rectangle(pen, 15, line, 60, 1);
  }
  cairo_fill(pen);
  cairo_destroy(pen);
  cairo_save(cairo);
  // Stretches each pixel over one column by one line, so the 85 by 66 picture fills the page.
  cairo_scale(cairo, kColumn, kLine);
  cairo_set_source_surface(cairo, scan, 0, 0);
  cairo_paint(cairo);
  cairo_restore(cairo);
  cairo_surface_destroy(scan);
}

}  // namespace

std::string text_pdf(const std::vector<TextPage>& pages) {
  return pdf_of(pages.size(), [&](cairo_t* cairo, std::size_t page) {
    cairo_select_font_face(cairo, "Liberation Mono", CAIRO_FONT_SLANT_NORMAL,
                           CAIRO_FONT_WEIGHT_NORMAL);
    // Liberation Mono advances 0.6 of its size, so 12 points give the 7.2 of a column.
    cairo_set_font_size(cairo, 12);
    for (const PlacedText& placed : pages[page]) {
      cairo_save(cairo);
      cairo_translate(cairo, placed.column * kColumn, placed.line * kLine + kBaseline);
      cairo_rotate(cairo, placed.degrees_turned * std::numbers::pi / 180);
      cairo_move_to(cairo, 0, 0);
      cairo_show_text(cairo, placed.text.c_str());
      cairo_restore(cairo);
    }
  });
}

std::vector<TextPage> printed_pages(std::string_view pages_text) {
  std::vector<TextPage> pages(1);
  double line = 3;
  while (!pages_text.empty()) {
    const std::size_t end_of_row = std::min(pages_text.find('\n'), pages_text.size());
    std::string_view rest = pages_text.substr(0, end_of_row);
    pages_text.remove_prefix(std::min(end_of_row + 1, pages_text.size()));
    // A form feed counts only at the start of a row, and is removed so that it takes up no column.
    if (rest.starts_with('\f')) {
      pages.emplace_back();
      line = 3;
      rest.remove_prefix(1);
    }
    for (std::size_t begin = rest.find_first_not_of(' '); begin != std::string_view::npos;) {
      // Two spaces end a piece, a single one stays inside it: "  12  INT. ROOM" gives "12" at
      // column 12 and "INT. ROOM" at column 16.
      const std::size_t end = std::min(rest.find("  ", begin), rest.size());
      pages.back().push_back(
          {10 + static_cast<double>(begin), line, std::string(rest.substr(begin, end - begin))});
      begin = rest.find_first_not_of(' ', end);
    }
    ++line;
  }
  return pages;
}

std::string scanned_pdf(std::size_t page_count) {
  return pdf_of(page_count, [](cairo_t* cairo, std::size_t) { draw_scan(cairo); });
}

}  // namespace tavrin::samples
