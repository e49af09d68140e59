#include "engine/analysis/numbering_audit.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/analysis/heading_match.h"
#include "engine/script/scene_number.h"
#include "engine/script/scene_number_grammar.h"
#include "engine/text/ascii_text.h"
#include "engine/text/unicode_text.h"

namespace tavrin {
namespace {

// Scene numbers whose value has more digits than this are too long to count gaps between.
constexpr std::size_t kCountedDigits = 18;

std::optional<std::uint64_t> value_of(std::string_view number) {
  const std::string_view base = base_number(number);
  const std::string digits = leading_number_value(base);
  if (base.empty() || base.front() < '0' || base.front() > '9' || digits.size() > kCountedDigits) {
    return std::nullopt;
  }
  return std::stoull(digits);
}

// The first and last values that a scene number holds: its value twice, or those of a range of
// scenes numbered as one (63-64).
std::optional<std::pair<std::uint64_t, std::uint64_t>> values_of(std::string_view number) {
  const std::optional<std::uint64_t> first = value_of(number);
  if (!first) {
    return std::nullopt;
  }
  const std::string_view base = base_number(number);
  const std::size_t dash = base.find('-');
  const std::string_view after = dash == std::string_view::npos ? "" : base.substr(dash + 1);
  const bool range = is_ascii_digits(after) && after.size() <= kCountedDigits;
  const std::uint64_t last = range ? std::stoull(std::string(after)) : *first;
  return std::pair(*first, std::max(*first, last));
}

std::string range_text(std::uint64_t first, std::uint64_t last) {
  return first == last ? std::to_string(first) : std::to_string(first) + "-" + std::to_string(last);
}

// The numbers between the lowest and the highest that no heading holds, OMITTED or not, in runs.
AuditFinding missing_numbers(std::span<const SceneHeading> headings) {
  std::vector<std::pair<std::uint64_t, std::uint64_t>> held;
  for (const SceneHeading& heading : headings) {
    if (const auto values = values_of(heading.scene_number)) {
      held.push_back(*values);
    }
  }
  std::sort(held.begin(), held.end());
  AuditFinding missing{"a scene number is missing without an OMITTED heading for it",
                       "scene numbers are missing without an OMITTED heading for them",
                       {}};
  std::uint64_t covered = held.empty() ? 0 : held.front().second;
  for (const auto& [first, last] : held) {
    if (first > covered + 1) {
      missing.items.push_back({range_text(covered + 1, first - 1), {}});
    }
    covered = std::max(covered, last);
  }
  return missing;
}

// The heading's right-margin scene number, when it stands two blanks or more apart from the rest
// of the line, revision asterisks after it left out.
std::optional<std::string_view> right_number(std::string_view line) {
  std::string_view rest = unicode::trim(line);
  while (!rest.empty() && rest.back() == '*') {
    rest = unicode::trim(rest.substr(0, rest.find_last_not_of('*') + 1));
  }
  const std::size_t blank = rest.find_last_of(" \t");
  if (blank == std::string_view::npos || blank < 2) {
    return std::nullopt;
  }
  const std::string_view last = rest.substr(blank + 1);
  const bool apart = rest[blank - 1] == ' ' || rest[blank - 1] == '\t' || rest[blank] == '\t';
  return apart && is_scene_number(last) ? std::optional(last) : std::nullopt;
}

AuditFinding differing_margins(std::span<const SceneHeading> headings) {
  AuditFinding differing{"a heading's left and right scene numbers differ",
                         "headings' left and right scene numbers differ",
                         {}};
  for (const SceneHeading& heading : headings) {
    const std::optional<std::string_view> right = right_number(heading.text);
    if (right && !heading.scene_number.empty() && *right != heading.scene_number &&
        unicode::trim(heading.text).starts_with(heading.scene_number)) {
      differing.items.push_back(
          {std::string(heading.scene_number) + " and " + std::string(*right), {heading.line}});
    }
  }
  return differing;
}

// Within each base number, a scene number that the order of scene numbers puts before the one
// above it in the script.
AuditFinding letters_out_of_order(std::span<const SceneHeading> headings) {
  AuditFinding out_of_order{
      "a lettered scene stands out of order", "lettered scenes stand out of order", {}};
  std::map<std::string_view, const SceneHeading*> last_of_base;
  for (const SceneHeading& heading : headings) {
    const SceneHeading*& last = last_of_base[base_number(heading.scene_number)];
    if (last != nullptr && natural_less(heading.scene_number, last->scene_number)) {
      out_of_order.items.push_back(
          {std::string(last->scene_number) + " before " + std::string(heading.scene_number),
           {heading.line}});
    }
    last = &heading;
  }
  return out_of_order;
}

// A printed page label: its number and the letters after it ("12A" is 12 and "A").
struct PageLabel {
  std::uint64_t number = 0;
  std::string_view letters;
};

std::optional<PageLabel> page_label(std::string_view label) {
  const std::size_t digits = std::min(label.find_first_not_of("0123456789"), label.size());
  const std::string_view letters = label.substr(digits);
  if (digits == 0 || digits > kCountedDigits ||
      !std::all_of(letters.begin(), letters.end(), [](char c) { return c >= 'A' && c <= 'Z'; })) {
    return std::nullopt;
  }
  return PageLabel{std::stoull(std::string(label.substr(0, digits))), letters};
}

// The letters that follow these on an A-page: "" is followed by "A", "A" by "B", "Z" by "AA".
std::string next_letters(std::string_view letters) {
  if (letters.empty()) {
    return "A";
  }
  std::string next(letters);
  if (next.back() == 'Z') {
    return next + "A";
  }
  ++next.back();
  return next;
}

AuditFinding skipped_pages(const std::vector<PageFacts>& pages) {
  AuditFinding skipped{"the printed page numbers skip", "the printed page numbers skip", {}};
  std::optional<PageLabel> before;
  for (std::size_t page = 0; page < pages.size(); ++page) {
    const std::optional<PageLabel> label = page_label(pages[page].label);
    if (!label) {
      continue;
    }
    const bool skips =
        before && (label->number > before->number + 1 ||
                   (label->number == before->number + 1 && !label->letters.empty()) ||
                   (label->number == before->number && !label->letters.empty() &&
                    label->letters != next_letters(before->letters)));
    if (skips) {
      skipped.items.push_back({pages[page].label + " follows " + pages[page - 1].label +
                                   " (the PDF's page " + std::to_string(page + 1) + ")",
                               {}});
    }
    before = label;
  }
  return skipped;
}

// The scene number written at the start of a marked heading's own text, which the line holds
// between the file's number and its copy: "12 13 INT. KITCHEN 12" writes 13.
std::optional<std::string_view> written_number(std::string_view line, std::string_view number) {
  line = unicode::trim(line);
  const std::size_t apart = number.size() + 1;  // the number and a blank
  if (line.size() < 2 * apart || !line.starts_with(number) || line[number.size()] != ' ' ||
      !line.ends_with(number) || line[line.size() - apart] != ' ') {
    return std::nullopt;
  }
  const std::optional<NumberedHeading> written =
      match_numbered_heading(line.substr(apart, line.size() - 2 * apart));
  return written ? std::optional(written->scene_number) : std::nullopt;
}

AuditFinding numbers_unlike_their_text(const ScriptText& script,
                                       std::span<const SceneHeading> headings) {
  AuditFinding unlike{"a heading's scene number differs from the one written in it",
                      "headings' scene numbers differ from those written in them",
                      {}};
  auto mark = script.marked_headings.begin();
  for (const SceneHeading& heading : headings) {
    while (mark != script.marked_headings.end() && mark->line < heading.line) {
      ++mark;
    }
    if (mark == script.marked_headings.end() || mark->line != heading.line ||
        mark->scene_number.empty()) {
      continue;
    }
    const std::optional<std::string_view> written =
        written_number(heading.text, mark->scene_number);
    if (written && *written != mark->scene_number) {
      unlike.items.push_back(
          {mark->scene_number + ", written " + std::string(*written), {heading.line}});
    }
  }
  return unlike;
}

}  // namespace

std::vector<AuditFinding> numbering_audit(const ScriptText& script,
                                          std::span<const SceneHeading> headings) {
  std::vector<AuditFinding> findings = {
      missing_numbers(headings), differing_margins(headings), letters_out_of_order(headings),
      skipped_pages(script.page_facts), numbers_unlike_their_text(script, headings)};
  std::erase_if(findings, [](const AuditFinding& finding) { return finding.items.empty(); });
  return findings;
}

}  // namespace tavrin
