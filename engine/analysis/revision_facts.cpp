#include "engine/analysis/revision_facts.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/script/revision_colours.h"

namespace tavrin {
namespace {

// The colours of the rounds that a script's asterisks count, "*" the first: the colours that its
// pages print after White, in the usual order. None when its marks do not count rounds: when they
// all have the same number of asterisks, or more than the pages have colours.
std::vector<std::string> counted_rounds(const ScriptText& script) {
  std::set<std::size_t> counts;
  for (const RevisionMark& mark : script.revision_marks) {
    counts.insert(mark.asterisks);
  }
  std::set<int> ranks;
  for (const PageFacts& page : script.page_facts) {
    if (const std::optional<int> rank = revision_rank(page.revision_colour); rank && *rank > 0) {
      ranks.insert(*rank);
    }
  }
  if (counts.size() < 2 || *counts.begin() == 0 || *counts.rbegin() > ranks.size()) {
    return {};
  }
  std::vector<std::string> rounds;
  for (const int rank : ranks) {
    rounds.push_back(colour_of_rank(rank));
  }
  return rounds;
}

// The page that a line of a PDF script stands on; a last line without a line end stands on the
// last page.
const PageFacts* page_of(const ScriptText& script, std::size_t line) {
  const std::vector<LinePosition>& positions = script.line_positions;
  if (positions.empty()) {
    return nullptr;
  }
  const std::size_t page = positions[std::min(line, positions.size() - 1)].page;
  return page < script.page_facts.size() ? &script.page_facts[page] : nullptr;
}

std::string colour_of(const RevisionMark& mark, const ScriptText& script,
                      const std::vector<std::string>& rounds) {
  if (!mark.colour.empty()) {
    return mark.colour;
  }
  if (mark.asterisks >= 1 && mark.asterisks <= rounds.size()) {
    return rounds[mark.asterisks - 1];
  }
  const PageFacts* page = page_of(script, mark.line);
  return page != nullptr ? page->revision_colour : std::string();
}

void add_colour(RevisionFacts& facts, const std::string& colour) {
  if (colour.empty()) {
    return;
  }
  const auto place = std::lower_bound(
      facts.colours.begin(), facts.colours.end(), colour,
      [](const std::string& a, const std::string& b) { return is_earlier_revision(a, b); });
  if (place == facts.colours.end() || *place != colour) {
    facts.colours.insert(place, colour);
  }
}

}  // namespace

bool RevisionFacts::carries(const std::optional<std::string>& colour) const {
  return colour ? std::find(colours.begin(), colours.end(), *colour) != colours.end() : revised();
}

std::vector<RevisionFacts> part_revisions(const ScriptText& script,
                                          std::span<const SceneHeading> headings) {
  std::vector<RevisionFacts> facts(headings.size());
  const std::vector<std::string> rounds = counted_rounds(script);
  std::size_t part = 0;
  for (const RevisionMark& mark : script.revision_marks) {
    while (part + 1 < headings.size() && headings[part + 1].line <= mark.line) {
      ++part;
    }
    if (headings.empty() || mark.line < headings[part].line) {
      continue;
    }
    ++facts[part].revised_lines;
    add_colour(facts[part], colour_of(mark, script, rounds));
  }
  return facts;
}

void add_revisions(RevisionFacts& row, const RevisionFacts& part) {
  row.revised_lines += part.revised_lines;
  for (const std::string& colour : part.colours) {
    add_colour(row, colour);
  }
}

}  // namespace tavrin
