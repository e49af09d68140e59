/*
 * Reads a PDF back through poppler, so that tests can check what is on the page and not how it was
 * written. Each reading function opens the bytes afresh and walks the pages in order, so results
 * are indexed by page. Words come from the text layer, while strike and highlight marks are judged
 * from the colours of the rendered page beneath each word's box.
 */
#include "tests/support/printed_pdf.h"

#include <poppler-document.h>
#include <poppler-image.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace tavrin::test {
namespace {

// At 72 dots per inch times this factor, one pixel is one point, so a text box maps straight onto
// the image.
constexpr double kDotsPerPoint = 1;

std::unique_ptr<poppler::document> opened(std::string_view pdf) {
  // Poppler reads from the caller's bytes without owning them, so they must outlive the document;
  // the functions below keep the document local for that reason.
  std::unique_ptr<poppler::document> document(
      poppler::document::load_from_raw_data(pdf.data(), static_cast<int>(pdf.size())));
  if (!document) {
    throw std::runtime_error("poppler cannot open the PDF");
  }
  return document;
}

struct Paper {
  bool grey = false, yellow = false;
};

// Counts the paper within the box that is white, grey and yellow; the letters are black.
Paper paper_under(const poppler::image& image, const poppler::rectf& box) {
  int white = 0, grey = 0, yellow = 0;
  // Boxes may reach past the page edge; clamping keeps the loops inside the image.
  const auto clamp = [](double value, int high) {
    return std::clamp(static_cast<int>(value * kDotsPerPoint), 0, high);
  };
  const int left = clamp(box.left(), image.width()), right = clamp(box.right(), image.width());
  const int top = clamp(box.top(), image.height()), bottom = clamp(box.bottom(), image.height());
  for (int y = top; y < bottom; ++y) {
    const auto* row =
        reinterpret_cast<const unsigned char*>(image.const_data() + y * image.bytes_per_row());
    for (int x = left; x < right; ++x) {
      const unsigned char* pixel = row + 4 * x;  // blue, green, red, alpha
      const int lightest = std::max({pixel[0], pixel[1], pixel[2]});
      // Yellow is strong in red and green but weak in blue. It is tested first because its
      // lightest channel, say 255, would otherwise count as white.
      const bool is_yellow = pixel[2] >= 200 && pixel[1] >= 180 && pixel[0] < 170;
      yellow += is_yellow ? 1 : 0;
      white += lightest >= 250 && !is_yellow ? 1 : 0;
      grey += lightest >= 120 && lightest < 250 && !is_yellow ? 1 : 0;
    }
  }
  // The two flags are independent: 10 white, 20 grey and 40 yellow pixels set both. An empty box
  // sets neither.
  return {grey > white, yellow > white + grey};
}

}  // namespace

std::vector<std::vector<SeenWord>> seen_pages(std::string_view pdf) {
  const std::unique_ptr<poppler::document> document = opened(pdf);
  poppler::page_renderer renderer;  // without smoothing, so that letters are black throughout
  std::vector<std::vector<SeenWord>> pages;
  for (int index = 0; index < document->pages(); ++index) {
    const std::unique_ptr<poppler::page> page(document->create_page(index));
    const poppler::image image =
        renderer.render_page(page.get(), 72 * kDotsPerPoint, 72 * kDotsPerPoint);
    // Added before its words are read, so a page without words still holds its place.
    std::vector<SeenWord>& words = pages.emplace_back();
    for (const poppler::text_box& box : page->text_list(poppler::page::text_list_include_font)) {
      const poppler::byte_array text = box.text().to_utf8();
      const Paper paper = paper_under(image, box.bbox());
      words.push_back({std::string(text.begin(), text.end()), paper.grey, paper.yellow,
                       box.get_font_name(), box.bbox().left(), box.bbox().top(), box.bbox().right(),
                       box.bbox().bottom()});
    }
  }
  return pages;
}

std::vector<std::string> page_texts(std::string_view pdf) {
  const std::unique_ptr<poppler::document> document = opened(pdf);
  std::vector<std::string> texts;
  for (int index = 0; index < document->pages(); ++index) {
    const std::unique_ptr<poppler::page> page(document->create_page(index));
    const poppler::byte_array text = page->text().to_utf8();
    texts.emplace_back(text.begin(), text.end());
  }
  return texts;
}

std::vector<PageSize> page_sizes(std::string_view pdf) {
  const std::unique_ptr<poppler::document> document = opened(pdf);
  std::vector<PageSize> sizes;
  for (int index = 0; index < document->pages(); ++index) {
    const std::unique_ptr<poppler::page> page(document->create_page(index));
    const poppler::rectf box = page->page_rect();
    sizes.push_back({box.width(), box.height()});
  }
  return sizes;
}

bool passes_qpdf_check(const std::filesystem::path& pdf) {
  const std::string command = "qpdf --check '" + pdf.string() + "' > /dev/null 2>&1";
  // qpdf exits with 3 for warnings and 2 for errors, so only 0 passes. A missing qpdf also gives
  // false.
  return std::system(command.c_str()) == 0;
}

}  // namespace tavrin::test
