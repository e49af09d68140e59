#include "engine/sides/scene_pages.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

namespace tavrin {
namespace {

struct LineRange {
  std::size_t first = 0, last = 0;  // inclusive
};

// The lines of the parts, which stand in script order: a part's lines follow from where its text
// stands in the script's text.
std::vector<LineRange> line_ranges(std::string_view text,
                                   const std::vector<const ScenePart*>& parts) {
  std::vector<LineRange> ranges;
  std::size_t line = 0, counted_to = 0;
  for (const ScenePart* part : parts) {
    const auto begin = static_cast<std::size_t>(part->text.data() - text.data());
    line += static_cast<std::size_t>(
        std::count(text.begin() + static_cast<std::ptrdiff_t>(counted_to),
                   text.begin() + static_cast<std::ptrdiff_t>(begin), '\n'));
    const auto inner_breaks =
        static_cast<std::size_t>(std::count(part->text.begin(), part->text.end(), '\n'));
    ranges.push_back({line, line + inner_breaks});
    line += inner_breaks;
    counted_to = begin + part->text.size();
  }
  return ranges;
}

bool is_chosen(std::size_t line, const std::vector<LineRange>& ranges) {
  return std::any_of(ranges.begin(), ranges.end(), [&](const LineRange& range) {
    return line >= range.first && line <= range.last;
  });
}

// The runs of lines on the page that belong to no chosen part. Lines left blank have no height
// and neither start nor end a run.
std::vector<PageStretch> struck_stretches(std::span<const LinePosition> positions,
                                          std::size_t begin, std::size_t end,
                                          const std::vector<LineRange>& ranges) {
  std::vector<PageStretch> struck;
  std::optional<PageStretch> run;
  for (std::size_t line = begin; line < end; ++line) {
    const LinePosition& position = positions[line];
    if (is_chosen(line, ranges)) {
      if (run) {
        struck.push_back(*std::exchange(run, std::nullopt));
      }
    } else if (position.bottom > position.top) {
      run = run ? PageStretch{run->top, std::max(run->bottom, position.bottom)}
                : PageStretch{position.top, position.bottom};
    }
  }
  if (run) {
    struck.push_back(*run);
  }
  return struck;
}

}  // namespace

std::vector<ChosenPage> chosen_pages(std::string_view text, std::span<const LinePosition> positions,
                                     const std::vector<const ScenePart*>& chosen) {
  const std::vector<LineRange> ranges = line_ranges(text, chosen);
  std::vector<std::size_t> pages;
  for (const LineRange& range : ranges) {
    for (std::size_t line = range.first; line <= range.last && line < positions.size(); ++line) {
      pages.push_back(positions[line].page);
    }
  }
  std::sort(pages.begin(), pages.end());
  pages.erase(std::unique(pages.begin(), pages.end()), pages.end());

  std::vector<ChosenPage> result;
  const auto page_less = [](const LinePosition& position, std::size_t page) {
    return position.page < page;
  };
  for (const std::size_t page : pages) {
    const auto first = std::lower_bound(positions.begin(), positions.end(), page, page_less);
    const auto last = std::lower_bound(first, positions.end(), page + 1, page_less);
    result.push_back(
        {page, struck_stretches(positions, static_cast<std::size_t>(first - positions.begin()),
                                static_cast<std::size_t>(last - positions.begin()), ranges)});
  }
  return result;
}

}  // namespace tavrin
