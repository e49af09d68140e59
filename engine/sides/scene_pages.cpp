/*
 * Works out which script pages to show for the chosen scene parts, and what to strike out and draw
 * on each. Parts become line ranges by where their text stands in the script, and the line
 * positions turn those into pages and heights. page_runs gathers groups of parts into runs;
 * sides_pages takes each run through chosen_pages, adds marks and highlights, and writes the
 * headers last. The parts of a run must stand in script order and the positions must be sorted by
 * page, since the code counts forward and searches by halves.
 */
#include "engine/sides/scene_pages.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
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
  // Line breaks are counted forward, from the end of one part to the start of the next, so the
  // parts must be in script order. In "a\nb\nc\nd" the parts "a\nb" and "d" give the ranges 0 to 1
  // and 3 to 3.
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
    // Now `line` is the part's last line, in step with counted_to, which stands at the part's end.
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
  // The stretch being gathered, empty while none is open. Neighbouring lines at 10 to 20 and 22 to
  // 32 become one stretch from 10 to 32, the gap between them included.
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

// Where a line stands, when the text's positions reach it.
const LinePosition* position_of(std::span<const LinePosition> positions, std::size_t line) {
  return line < positions.size() ? &positions[line] : nullptr;
}

bool has_height(const LinePosition* position) {
  return position != nullptr && position->bottom > position->top;
}

// The last line of the range that has a height, or its first line.
std::size_t last_drawn_line(std::span<const LinePosition> positions, const LineRange& range) {
  for (std::size_t line = range.last + 1; line-- > range.first;) {
    if (has_height(position_of(positions, line))) {
      return line;
    }
  }
  return range.first;
}

// The run's page that is the script's page, if the run has it.
ChosenPage* page_in(std::vector<ChosenPage>& pages, std::size_t page) {
  // Needs pages sorted and without repeats, as chosen_pages returns them for one run. The joined
  // list of several runs may hold a page twice or out of order.
  const auto found = std::lower_bound(
      pages.begin(), pages.end(), page,
      [](const ChosenPage& chosen, std::size_t wanted) { return chosen.page < wanted; });
  return found != pages.end() && found->page == page ? &*found : nullptr;
}

// The marks of each part's start and end, and the part's number in the scenes of each page where
// one of its lines stands.
void add_marks(std::vector<ChosenPage>& pages, std::vector<std::vector<std::string>>& scenes,
               std::span<const LinePosition> positions, const std::vector<const ScenePart*>& parts,
               const std::vector<LineRange>& ranges) {
  for (std::size_t index = 0; index < parts.size(); ++index) {
    const LineRange& range = ranges[index];
    const std::string number(parts[index]->scene_number);
    const LinePosition* first = position_of(positions, range.first);
    const LinePosition* last = position_of(positions, last_drawn_line(positions, range));
    // A part that begins beyond the known positions has no place on a page, so it gets neither
    // marks nor a number in a header.
    if (first == nullptr || last == nullptr) {
      continue;
    }
    // The flag tells a start mark (true) from an end mark (false); a part that fits on one page
    // puts both there.
    if (ChosenPage* page = page_in(pages, first->page)) {
      page->drawn.marks.push_back({first->top, true, number});
    }
    if (ChosenPage* page = page_in(pages, last->page)) {
      page->drawn.marks.push_back({last->bottom, false, number});
    }
    for (std::size_t page = first->page; page <= last->page; ++page) {
      if (page_in(pages, page) != nullptr) {
        // `scenes` runs parallel to `pages`, so the pointer's distance from the first page is the
        // index into both. A part from page 4 to page 6 adds its number to the entries of 4, 5 and
        // 6.
        scenes[static_cast<std::size_t>(page_in(pages, page) - pages.data())].push_back(number);
      }
    }
  }
}

void add_highlights(std::vector<ChosenPage>& pages, const SidesText& script,
                    std::span<const LineColumns> picked_out, const std::vector<LineRange>& ranges) {
  // Without a column width, column numbers cannot be turned into places across the page.
  if (script.grid.column <= 0) {
    return;
  }
  for (const LineColumns& columns : picked_out) {
    const LinePosition* position = position_of(script.positions, columns.line);
    ChosenPage* page = has_height(position) && is_chosen(columns.line, ranges)
                           ? page_in(pages, position->page)
                           : nullptr;
    if (page != nullptr) {
      // With the left edge at 72 and columns 7.2 wide, columns 10 to 20 give a band from 144 to
      // 216.
      page->drawn.highlights.push_back(
          {script.grid.left + columns.first * script.grid.column, position->top,
           script.grid.left + columns.last * script.grid.column, position->bottom});
    }
  }
}

// The header stands this far above the page's words, at most this far down from the top of the
// page, and no nearer to its edge than the least.
constexpr double kHeaderGap = 5, kHeaderBaseline = 28, kLeastHeaderBaseline = 12;

double header_baseline(std::span<const PageStretch> ink, std::size_t page) {
  // Words that start at 100 give the baseline 28, at 30 they give 25, and at 10 the least, 12. A
  // page without ink counts as starting at 33, which gives 28 again.
  const double top = page < ink.size() && ink[page].bottom > ink[page].top
                         ? ink[page].top
                         : kHeaderBaseline + kHeaderGap;
  return std::max(kLeastHeaderBaseline, std::min(kHeaderBaseline, top - kHeaderGap));
}

std::string header_text(const std::string& header, const std::vector<std::string>& scenes,
                        std::size_t page, std::size_t pages) {
  // Gives, for example, "Draft    Scenes 4, 5    3 of 9". The page here is its place among the
  // pages shown, counted from 1, not its number in the script.
  std::string text = header.empty() ? "" : header + "    ";
  text += scenes.size() == 1 ? "Scene " : "Scenes ";
  for (const std::string& scene : scenes) {
    text += (&scene == &scenes.front() ? "" : ", ") + scene;
  }
  return text + "    " + std::to_string(page) + " of " + std::to_string(pages);
}

bool in_script_order(const ScenePart* a, const ScenePart* b) {
  // Comparing addresses gives the script's order only because the parts are views into one and the
  // same text.
  return a->text.data() < b->text.data();
}

}  // namespace

std::vector<ChosenPage> sides_pages(const SidesText& script,
                                    const std::vector<std::vector<const ScenePart*>>& runs,
                                    std::span<const LineColumns> picked_out,
                                    const std::string& header) {
  std::vector<ChosenPage> pages;
  std::vector<std::vector<std::string>> scenes;
  for (const std::vector<const ScenePart*>& run : runs) {
    // Each run is worked out alone: what belongs only to another run is struck out here, even on a
    // page that both show.
    std::vector<ChosenPage> run_pages = chosen_pages(script.text, script.positions, run);
    std::vector<std::vector<std::string>> run_scenes(run_pages.size());
    const std::vector<LineRange> ranges = line_ranges(script.text, run);
    add_marks(run_pages, run_scenes, script.positions, run, ranges);
    add_highlights(run_pages, script, picked_out, ranges);
    pages.insert(pages.end(), run_pages.begin(), run_pages.end());
    scenes.insert(scenes.end(), run_scenes.begin(), run_scenes.end());
  }
  // The headers wait until the pages of all runs are joined, because each names the total. A
  // script page that two runs show counts twice.
  for (std::size_t index = 0; index < pages.size(); ++index) {
    pages[index].drawn.header = header_text(header, scenes[index], index + 1, pages.size());
    pages[index].drawn.header_baseline = header_baseline(script.page_ink, pages[index].page);
  }
  return pages;
}

std::vector<std::vector<const ScenePart*>> page_runs(
    std::string_view text, std::span<const LinePosition> positions,
    const std::vector<std::vector<const ScenePart*>>& groups) {
  std::vector<std::vector<const ScenePart*>> runs;
  // The last page of the group added latest, meaningful only once `runs` holds something.
  std::size_t run_last_page = 0;
  for (const std::vector<const ScenePart*>& group : groups) {
    const std::vector<LineRange> ranges = line_ranges(text, group);
    if (group.empty() || ranges.empty()) {
      continue;
    }
    const LinePosition* first = position_of(positions, ranges.front().first);
    const LinePosition* last = position_of(positions, last_drawn_line(positions, ranges.back()));
    if (first == nullptr || last == nullptr) {
      continue;
    }
    // Groups on pages 3 to 5 and 5 to 6 join in one run; a following group that starts on page 3
    // begins a new one.
    if (!runs.empty() && first->page == run_last_page) {
      std::vector<const ScenePart*>& run = runs.back();
      run.insert(run.end(), group.begin(), group.end());
      // The later group may stand before the earlier one on the page they share, and line_ranges
      // needs the parts of a run in script order.
      std::sort(run.begin(), run.end(), in_script_order);
    } else {
      runs.push_back(group);
    }
    run_last_page = last->page;
  }
  return runs;
}

std::vector<ChosenPage> chosen_pages(std::string_view text, std::span<const LinePosition> positions,
                                     const std::vector<const ScenePart*>& chosen) {
  const std::vector<LineRange> ranges = line_ranges(text, chosen);
  std::vector<std::size_t> pages;
  for (const LineRange& range : ranges) {
    // Lines of a part that lie past the end of the positions are left out, so a part wholly beyond
    // them adds no page.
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
    // The two searches bound all lines of the page, chosen or not, because the lines that were not
    // chosen are the ones to strike out. The second looks for the start of the next page and so
    // finds the end of this one.
    const auto first = std::lower_bound(positions.begin(), positions.end(), page, page_less);
    const auto last = std::lower_bound(first, positions.end(), page + 1, page_less);
    result.push_back(
        {page, struck_stretches(positions, static_cast<std::size_t>(first - positions.begin()),
                                static_cast<std::size_t>(last - positions.begin()), ranges)});
  }
  return result;
}

}  // namespace tavrin
