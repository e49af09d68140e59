#include "engine/analysis/script_analysis.h"

#include <algorithm>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/analysis/cast.h"
#include "engine/analysis/heading_match.h"
#include "engine/analysis/natural_groups.h"
#include "engine/analysis/numbering_audit.h"
#include "engine/analysis/scene_headings.h"
#include "engine/analysis/scene_parts.h"
#include "engine/script/scene_file_name.h"
#include "engine/script/scene_number.h"
#include "engine/script/script_text.h"
#include "engine/text/ascii_text.h"
#include "engine/text/decoded_line.h"
#include "engine/text/letters.h"
#include "engine/text/lines.h"
#include "engine/text/unicode_text.h"

namespace tavrin {
namespace {

// A row's key (row_key), which its headings share.
struct RowKey {
  bool by_base_number;
  std::string_view operator()(const SceneHeading& heading) const {
    return row_key(heading.scene_number, by_base_number);
  }
};

using Group = KeyedGroup<SceneHeading>;
using Groups = NaturalGroups<SceneHeading, RowKey>;

// Warnings list at most this many line numbers, and at most this many scene numbers.
constexpr std::size_t kListedLines = 3;
constexpr std::size_t kListedNumbers = 3;

// A scene number too long to name a scene file is refused now rather than by the export, which
// would stop at it.
void check_scene_numbers(const std::vector<SceneHeading>& headings) {
  for (const SceneHeading& heading : headings) {
    check_scene_number_length(heading.scene_number);
  }
}

std::string parts_text(const Group& group) {
  std::string parts;
  for (const SceneHeading* heading : group.items) {
    if (!parts.empty()) {
      parts += ", ";
    }
    parts += heading->scene_number;
  }
  return parts;
}

// The type word with a dot after it, as the heading has it when it does.
std::string_view int_ext_of(const SceneHeading& heading, TextStore& texts) {
  const std::string_view type_word = heading.type_word;
  if (type_word.empty()) {
    return {};
  }
  const auto end =
      static_cast<std::size_t>(type_word.data() - heading.text.data()) + type_word.size();
  if (end < heading.text.size() && heading.text[end] == '.') {
    return heading.text.substr(end - type_word.size(), type_word.size() + 1);
  }
  return texts.keep(std::string(type_word) + ".");
}

// The words with each run of white space in them, line ends included, as one blank.
std::string with_single_blanks(std::string_view words) {
  std::string single;
  const DecodedLine line(words);
  for (std::size_t i = 0; i < words.size();) {
    if (line.is_space(i)) {
      i = line.skip_spaces(i);
      single += ' ';
    } else {
      const std::size_t next = line.next(i);
      single.append(words.substr(i, next - i));
      i = next;
    }
  }
  return single;
}

// The heading's location, with the words of the lines below it where it wraps.
std::string_view location_of(const SceneHeading& heading,
                             std::span<const ContinuedLocation> continued, TextStore& texts) {
  const auto found = std::lower_bound(
      continued.begin(), continued.end(), heading.line,
      [](const ContinuedLocation& wrapped, std::size_t line) { return wrapped.line < line; });
  if (found == continued.end() || found->line != heading.line) {
    return heading.location;
  }
  const std::string more = with_single_blanks(found->words);
  return texts.keep(heading.location.empty() ? more : std::string(heading.location) + " " + more);
}

AnalysisRow make_row(const Group& group, bool explicit_numbers,
                     std::span<const ContinuedLocation> continued, TextStore& texts) {
  const SceneHeading& first = *group.items.front();
  if (explicit_numbers && is_omitted_type_word(first.type_word)) {
    return {group.key, "", "OMITTED", "", true};
  }
  // A lone 12A or A12 shows its number, so that the list names no scene the script lacks.
  const bool show_parts =
      explicit_numbers && (group.items.size() >= 2 || first.scene_number != group.key);
  return {group.key, int_ext_of(first, texts), location_of(first, continued, texts),
          show_parts ? texts.keep(parts_text(group)) : "", false};
}

// The text and, for a PDF script, the page of each line.
struct LinePlaces {
  std::string_view text;
  std::span<const LinePosition> positions;
};

// How warnings cite the lines that they concern: by their numbers in the text ("line 4" or
// "lines 4, 17, 30, ..."), or in a PDF script, which gives each line's page, as someone holding
// the printed pages finds them: by page and by line among the lines of text on that page, the
// page's furniture left out ("page 2, line 4" or "page 2, line 4; page 3, line 1; ...").
// One-based.
class LineCitations {
 public:
  // Looks up the pages of the lines that will be cited, all in one pass over the text. A last
  // line without a line end has no position of its own and stands on the last page.
  LineCitations(const LinePlaces& places, std::vector<std::size_t> cited)
      : by_page_(!places.positions.empty()) {
    const std::span<const LinePosition> positions = places.positions;
    if (!by_page_ || cited.empty()) {
      return;
    }
    std::sort(cited.begin(), cited.end());
    auto next = cited.begin();
    std::size_t index = 0, page = positions.front().page, on_page = 0;
    for (const std::string_view line : Lines(places.text)) {
      if (next == cited.end()) {
        break;
      }
      if (const std::size_t line_page = positions[std::min(index, positions.size() - 1)].page;
          line_page != page) {
        page = line_page;
        on_page = 0;
      }
      on_page += unicode::trim(line).empty() ? 0 : 1;
      for (; next != cited.end() && *next == index; ++next) {
        places_[index] = {page + 1, on_page};
      }
      ++index;
    }
  }

  std::string list(const std::vector<std::size_t>& lines) const {
    std::string text = by_page_ ? "" : lines.size() == 1 ? "line " : "lines ";
    const std::string_view separator = by_page_ ? "; " : ", ";
    for (std::size_t i = 0; i < lines.size() && i < kListedLines; ++i) {
      if (i > 0) {
        text += separator;
      }
      text += cite(lines[i]);
    }
    if (lines.size() > kListedLines) {
      text += separator;
      text += "...";
    }
    return text;
  }

  // The lines of a list that are cited.
  static std::span<const std::size_t> cited_of(const std::vector<std::size_t>& lines) {
    return std::span(lines).first(std::min(lines.size(), kListedLines));
  }

 private:
  std::string cite(std::size_t line) const {
    if (!by_page_) {
      return std::to_string(line + 1);
    }
    const auto& [page, on_page] = places_.at(line);
    return "page " + std::to_string(page) + ", line " + std::to_string(on_page);
  }

  bool by_page_;
  std::unordered_map<std::size_t, std::pair<std::size_t, std::size_t>> places_;
};

// "1 heading without a scene number {one}" or "3 headings without a scene number {many}", and
// their lines.
std::string unnumbered_warning(const std::vector<std::size_t>& lines, std::string_view one,
                               std::string_view many, const LineCitations& citations) {
  const bool single = lines.size() == 1;
  return std::to_string(lines.size()) + (single ? " heading" : " headings") +
         " without a scene number " + std::string(single ? one : many) + " (" +
         citations.list(lines) + ")";
}

// False when the group's scene numbers all differ, as they mostly do, told without sorting them.
bool may_repeat_a_number(const Group& group) {
  const auto& items = group.items;
  if (items.size() > 8) {
    return true;
  }
  for (std::size_t i = 0; i < items.size(); ++i) {
    for (std::size_t j = i + 1; j < items.size(); ++j) {
      if (items[i]->scene_number == items[j]->scene_number) {
        return true;
      }
    }
  }
  return false;
}

// The scene numbers that stand on more than one heading, with their lines. Equal numbers share
// a base number, so each group is looked at by itself.
using RepeatedNumbers = std::vector<std::pair<std::string, std::vector<std::size_t>>>;

RepeatedNumbers repeated_numbers(const Groups& groups) {
  RepeatedNumbers repeated;
  for (const Group& group : groups) {
    if (!may_repeat_a_number(group)) {
      continue;
    }
    std::vector<const SceneHeading*> by_number(group.items.begin(), group.items.end());
    std::stable_sort(by_number.begin(), by_number.end(),
                     [](const SceneHeading* a, const SceneHeading* b) {
                       return a->scene_number < b->scene_number;
                     });
    for (auto run = by_number.begin(); run != by_number.end();) {
      const auto run_end = std::find_if(run, by_number.end(), [&](const SceneHeading* heading) {
        return heading->scene_number != (*run)->scene_number;
      });
      if (run_end - run >= 2) {
        std::vector<std::size_t> lines;
        for (auto heading = run; heading != run_end; ++heading) {
          lines.push_back((*heading)->line);
        }
        repeated.emplace_back((*run)->scene_number, std::move(lines));
      }
      run = run_end;
    }
  }
  return repeated;
}

std::string repeated_warning(const RepeatedNumbers& repeated, const LineCitations& citations) {
  std::string text = repeated.size() == 1 ? "a scene number stands on more than one heading: "
                                          : std::to_string(repeated.size()) +
                                                " scene numbers stand on more than one heading: ";
  for (std::size_t i = 0; i < repeated.size() && i < kListedNumbers; ++i) {
    text +=
        (i == 0 ? "" : ", ") + repeated[i].first + " (" + citations.list(repeated[i].second) + ")";
  }
  return repeated.size() > kListedNumbers ? text + ", ..." : text;
}

// "{one or many}: {item} ({its lines}), ...", as the repeated numbers are told.
std::string audit_warning(const AuditFinding& finding, const LineCitations& citations) {
  std::string text = (finding.items.size() == 1 ? finding.one : finding.many) + ": ";
  for (std::size_t i = 0; i < finding.items.size() && i < kListedNumbers; ++i) {
    const AuditItem& item = finding.items[i];
    text += (i == 0 ? "" : ", ") + item.text;
    if (!item.lines.empty()) {
      text += " (" + citations.list(item.lines) + ")";
    }
  }
  return finding.items.size() > kListedNumbers ? text + ", ..." : text;
}

// The title page gives way to the script proper at "FADE IN:" (the line after it), at the cue of
// a speech, at a PDF's second page and at a form feed in a text.
bool is_fade_in(std::string_view line) {
  return starts_with_caseless(unicode::trim(line), "FADE IN");
}

// Where the text before the first heading leaves its title page, as far as it tells: the first
// line that is no title page's, or `first_heading` when none is known.
std::size_t title_page_end(const ScriptText& script, std::size_t first_heading,
                           std::span<const SceneHeading> headings) {
  const std::string_view text = script.text;
  const std::vector<LinePosition>& positions = script.line_positions;
  std::size_t index = 0, offset = 0, end = first_heading;
  for (const std::string_view line : Lines(text)) {
    if (index == first_heading) {
      break;
    }
    const bool next_page = (index > 0 && line.find('\f') != std::string_view::npos) ||
                           (index < positions.size() && positions[index].page != positions[0].page);
    if (next_page || is_fade_in(line)) {
      end = next_page ? index : index + 1;
      break;
    }
    offset += line.size() + 1;
    ++index;
  }
  if (!script.cue_lines.empty()) {
    return std::min(end, script.cue_lines.front());
  }
  // The column of action is the first headings' as well as all of them.
  constexpr std::size_t kMarginHeadings = 64;
  const std::vector<std::size_t> cues =
      find_cue_lines(text.substr(0, std::min(offset, text.size())),
                     headings.first(std::min(headings.size(), kMarginHeadings)));
  return cues.empty() ? end : std::min(end, cues.front());
}

// "12 lines before the first heading are in no scene file (lines 4–18)", of the lines after the
// title page and before the first heading when any of them holds a small letter, as action and
// dialogue do and a title, "FADE IN:" or "ACT ONE" do not. A PDF's are cited by their pages.
std::optional<std::string> stray_lines_warning(const ScriptText& script,
                                               std::span<const SceneHeading> headings) {
  const std::size_t first_heading = headings.front().line;
  if (first_heading == 0) {
    return std::nullopt;
  }
  const std::size_t begin = title_page_end(script, first_heading, headings);
  std::size_t first = 0, last = 0, count = 0, index = 0;
  bool prose = false;
  for (const std::string_view line : Lines(script.text)) {
    if (index >= first_heading) {
      break;
    }
    if (index >= begin && !unicode::trim(line).empty()) {
      first = count == 0 ? index : first;
      last = index;
      ++count;
      prose = prose || !is_set_in_capitals(line);
    }
    ++index;
  }
  if (!prose) {
    return std::nullopt;
  }
  const auto page_of = [&](std::size_t line) {
    const std::vector<LinePosition>& positions = script.line_positions;
    return positions[std::min(line, positions.size() - 1)].page + 1;
  };
  const bool by_page = !script.line_positions.empty();
  const std::size_t from = by_page ? page_of(first) : first + 1,
                    to = by_page ? page_of(last) : last + 1;
  const std::string places = std::string(by_page ? "page" : "line") + (from == to ? " " : "s ") +
                             std::to_string(from) +
                             (from == to ? "" : "\u2013" + std::to_string(to));
  return std::to_string(count) +
         (count == 1 ? " line before the first heading is"
                     : " lines before the first heading are") +
         " in no scene file (" + places + ")";
}

std::vector<std::string> warnings_of(const SceneHeadings& found, const Groups& groups,
                                     const LinePlaces& places,
                                     const std::vector<AuditFinding>& audit) {
  std::vector<std::string> warnings;
  // Before the first numbered heading there is no scene to belong to: the export leaves out
  // what stands there.
  const std::size_t first_line = found.headings.front().line;
  const auto inside =
      std::partition_point(found.unnumbered_lines.begin(), found.unnumbered_lines.end(),
                           [first_line](std::size_t line) { return line < first_line; });
  const std::vector<std::size_t> before(found.unnumbered_lines.begin(), inside),
      after(inside, found.unnumbered_lines.end());
  const RepeatedNumbers repeated = repeated_numbers(groups);

  std::vector<std::size_t> cited;
  const auto cite = [&](const std::vector<std::size_t>& lines) {
    const std::span<const std::size_t> listed = LineCitations::cited_of(lines);
    cited.insert(cited.end(), listed.begin(), listed.end());
  };
  cite(before);
  cite(after);
  for (std::size_t i = 0; i < repeated.size() && i < kListedNumbers; ++i) {
    cite(repeated[i].second);
  }
  for (const AuditFinding& finding : audit) {
    for (std::size_t i = 0; i < finding.items.size() && i < kListedNumbers; ++i) {
      cite(finding.items[i].lines);
    }
  }
  const LineCitations citations(places, std::move(cited));

  if (!before.empty()) {
    warnings.push_back(unnumbered_warning(
        before, "stands before the first numbered heading and belongs to no scene",
        "stand before the first numbered heading and belong to no scene", citations));
  }
  if (!after.empty()) {
    warnings.push_back(unnumbered_warning(after, "stays part of the scene before it",
                                          "stay part of the scene before them", citations));
  }
  if (!repeated.empty()) {
    warnings.push_back(repeated_warning(repeated, citations));
  }
  for (const AuditFinding& finding : audit) {
    warnings.push_back(audit_warning(finding, citations));
  }
  return warnings;
}

}  // namespace

HeadingAnalysis analyze_headings(const ScriptText& script) {
  HeadingAnalysis found;
  ScriptAnalysis& analysis = found.analysis;
  SceneHeadings headings = find_scene_headings(script, true);
  analysis.has_explicit_numbers = !headings.headings.empty();
  check_scene_numbers(headings.headings);
  if (!analysis.has_explicit_numbers) {
    headings = find_scene_headings(script, false);
  }
  const Groups groups(headings.headings, RowKey{analysis.has_explicit_numbers});
  if (!headings.headings.empty()) {
    if (auto stray = stray_lines_warning(script, headings.headings)) {
      analysis.warnings.push_back(std::move(*stray));
    }
  }
  if (analysis.has_explicit_numbers) {
    std::vector<std::string> more =
        warnings_of(headings, groups, LinePlaces{script.text, script.line_positions},
                    numbering_audit(script, headings.headings));
    analysis.warnings.insert(analysis.warnings.end(), std::make_move_iterator(more.begin()),
                             std::make_move_iterator(more.end()));
  }
  analysis.rows.reserve(groups.size());
  for (const Group& group : groups) {
    analysis.rows.push_back(make_row(group, analysis.has_explicit_numbers,
                                     headings.continued_locations, found.row_texts));
  }
  found.headings = std::move(headings.headings);
  found.running_numbers = std::move(headings.running_numbers);
  return found;
}

}  // namespace tavrin
