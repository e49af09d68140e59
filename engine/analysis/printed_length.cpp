#include "engine/analysis/printed_length.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string_view>

#include "engine/analysis/eighths.h"
#include "engine/analysis/heading_match.h"

namespace tavrin {
namespace {

bool has_text(const LinePosition& line) {
  return line.bottom > line.top;
}

// Where a line stands; a last line without a line end has no position of its own and stands
// where the line before it does.
const LinePosition& position_of(std::span<const LinePosition> positions, std::size_t line) {
  return positions[std::min(line, positions.size() - 1)];
}

// The text area that the pages from `first_page` on show: the median top of their first lines
// and the lowest foot of their last lines, the last page's left out when there are others.
PageStretch shown_text_area(std::span<const LinePosition> positions, std::size_t first_page) {
  std::vector<double> tops;
  std::vector<double> bottoms;
  std::size_t page = first_page;
  for (const LinePosition& line : positions) {
    if (line.page < first_page || !has_text(line)) {
      continue;
    }
    if (tops.empty() || line.page != page) {
      page = line.page;
      tops.push_back(line.top);
      bottoms.push_back(line.bottom);
    }
    bottoms.back() = std::max(bottoms.back(), line.bottom);
  }
  if (tops.empty()) {
    return {};
  }
  if (bottoms.size() > 1) {
    bottoms.pop_back();
  }
  const auto median = tops.begin() + static_cast<std::ptrdiff_t>(tops.size() / 2);
  std::nth_element(tops.begin(), median, tops.end());
  return {*median, *std::max_element(bottoms.begin(), bottoms.end())};
}

class PageAreas {
 public:
  PageAreas(std::span<const PageFacts> pages, PageStretch shown) : pages_(pages), shown_(shown) {}

  const PageStretch& operator[](std::size_t page) const {
    if (page < pages_.size() && pages_[page].text_area.bottom > pages_[page].text_area.top) {
      return pages_[page].text_area;
    }
    return shown_;
  }

 private:
  std::span<const PageFacts> pages_;
  PageStretch shown_;
};

// A place on a printed page.
struct PagePoint {
  std::size_t page = 0;
  double y = 0;
};

// The scene's shares of the text areas of the pages from `start` to `end`, in pages.
double pages_between(const PagePoint& start, const PagePoint& end, const PageAreas& areas) {
  double pages = 0;
  for (std::size_t page = start.page; page <= end.page; ++page) {
    const PageStretch& area = areas[page];
    if (area.bottom <= area.top) {
      continue;
    }
    const double top = std::clamp(page == start.page ? start.y : area.top, area.top, area.bottom);
    const double bottom = std::clamp(page == end.page ? end.y : area.bottom, area.top, area.bottom);
    pages += std::max(0.0, bottom - top) / (area.bottom - area.top);
  }
  return pages;
}

// The foot of the last line with text from `first` on.
PagePoint last_foot(std::span<const LinePosition> positions, std::size_t first) {
  const LinePosition& start = position_of(positions, first);
  PagePoint foot{start.page, start.bottom};
  for (std::size_t line = first; line < positions.size(); ++line) {
    if (has_text(positions[line])) {
      foot = {positions[line].page, positions[line].bottom};
    }
  }
  return foot;
}

// A printed page number: its digits' value and whether letters follow them, as on an A-page
// ("12A", inserted after 12).
struct PageNumber {
  long long value = 0;
  bool lettered = false;
};

std::optional<PageNumber> page_number(std::string_view label) {
  std::size_t digits = 0;
  while (digits < label.size() && label[digits] >= '0' && label[digits] <= '9') {
    ++digits;
  }
  if (digits == 0 || digits > 9) {
    return std::nullopt;
  }
  return PageNumber{std::stoll(std::string(label.substr(0, digits))), digits < label.size()};
}

// A page that prints no number (a script's first page, mostly) is counted from the nearest page
// that prints one, the next first: the page before a page 2 is page 1, and before a page 2A page
// 2; the page after a page 2 or 2A is page 3. Where none tells, it is the page's place in the PDF
// counted from 1.
std::string page_label(std::size_t page, std::span<const PageFacts> pages) {
  if (page < pages.size() && !pages[page].label.empty()) {
    return pages[page].label;
  }
  for (std::size_t next = page + 1; next < pages.size(); ++next) {
    if (const std::optional<PageNumber> number = page_number(pages[next].label)) {
      const long long counted =
          number->value - static_cast<long long>(next - page) + (number->lettered ? 1 : 0);
      if (counted >= 1) {
        return std::to_string(counted);
      }
      break;
    }
  }
  for (std::size_t before = std::min(page, pages.size()); before-- > 0;) {
    if (const std::optional<PageNumber> number = page_number(pages[before].label)) {
      return std::to_string(number->value + static_cast<long long>(page - before));
    }
  }
  return std::to_string(page + 1);
}

}  // namespace

namespace {

// The length and page of each heading's scene from where its line stands (place_of(i)) and where
// the last scene ends.
template <typename PlaceOf>
std::vector<PrintedLength> lengths_between(const PlaceOf& place_of, PagePoint end_of_last,
                                           std::span<const SceneHeading> headings,
                                           const PageAreas& areas,
                                           std::span<const PageFacts> pages) {
  std::vector<PrintedLength> lengths;
  lengths.reserve(headings.size());
  for (std::size_t i = 0; i < headings.size(); ++i) {
    const LinePosition& heading = place_of(i);
    const PagePoint start{heading.page, heading.top};
    PagePoint end = end_of_last;
    if (i + 1 < headings.size()) {
      const LinePosition& next = place_of(i + 1);
      end = {next.page, next.top};
    }
    const long eighths = std::lround(pages_between(start, end, areas) * kEighthsPerPage);
    lengths.push_back(
        {is_omitted_type_word(headings[i].type_word) ? 0 : static_cast<int>(std::max(1L, eighths)),
         page_label(heading.page, pages)});
  }
  return lengths;
}

}  // namespace

std::vector<PrintedLength> printed_lengths(std::span<const LinePosition> positions,
                                           std::span<const SceneHeading> headings,
                                           std::span<const PageFacts> pages) {
  if (headings.empty() || positions.empty()) {
    std::vector<PrintedLength> lengths;
    for (const SceneHeading& heading : headings) {
      lengths.push_back({is_omitted_type_word(heading.type_word) ? 0 : 1, page_label(0, pages)});
    }
    return lengths;
  }
  const PageAreas areas(
      pages, shown_text_area(positions, position_of(positions, headings.front().line).page));
  return lengths_between(
      [&](std::size_t i) -> const LinePosition& {
        return position_of(positions, headings[i].line);
      },
      last_foot(positions, headings.back().line), headings, areas, pages);
}

std::vector<PrintedLength> printed_lengths(const HeadingPlaces& places,
                                           std::span<const SceneHeading> headings,
                                           std::span<const PageFacts> pages) {
  return lengths_between([&](std::size_t i) -> const LinePosition& { return places.headings[i]; },
                         {places.last_text.page, places.last_text.bottom}, headings,
                         PageAreas(pages, {}), pages);
}

}  // namespace tavrin
