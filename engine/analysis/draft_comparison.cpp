#include "engine/analysis/draft_comparison.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "engine/analysis/heading_match.h"
#include "engine/analysis/scene_facts.h"
#include "engine/analysis/scene_parts.h"
#include "engine/text/ascii_text.h"
#include "engine/text/lines.h"
#include "engine/text/unicode_text.h"

namespace tavrin {
namespace {

// Scenes whose neighbouring words are this much alike are the same scene; under the same number,
// texts less alike than kOtherText may be another scene's.
constexpr double kSameText = 0.8;
constexpr double kOtherText = 0.5;
// The edits that a comparison of two scenes' words follows, beyond which the stretch between
// their first and last difference counts as changed throughout; and the pairs of scenes looked
// at for renumbering, beyond which each is held beside its neighbours by place only.
constexpr std::size_t kMostEdits = 500;
constexpr std::size_t kMostPairs = 1'000'000;

// The marks of a speech that goes on after a break, which one draft prints and another leaves
// out: "(CONT'D)" after a cue, "(MORE)" at the foot of a page.
bool is_continuation_mark(std::string_view word) {
  return word.starts_with('(') &&
         equals_one_of_caseless(trimmed(word, "()"),
                                {"CONT'D", "CONT\u2019D", "CONTD", "CONT", "MORE"});
}

bool is_more(std::string_view line) {
  const std::vector<std::string_view> words = unicode::words_of(line);
  return words.size() == 1 && equals_caseless(words.front(), "(MORE)");
}

// The words of a scene as numbers shared by both drafts, and the line of the scene each stands
// on, its heading the line 0.
struct Words {
  std::vector<std::uint32_t> ids;
  std::vector<std::uint32_t> lines;
};

class Vocabulary {
 public:
  Words words_of(const DraftScene& scene) {
    Words words;
    add_line(words, scene.type_word, 0);
    add_line(words, scene.location, 0);
    std::uint32_t line = 0;
    // A speech broken across pages reads on after "(MORE)" and its repeated cue.
    bool after_more = false;
    for (const std::string_view text : Lines(scene.body)) {
      ++line;
      if (is_more(text)) {
        after_more = true;
      } else if (!unicode::trim(text).empty()) {
        if (!after_more) {
          add_line(words, text, line);
        }
        after_more = false;
      }
    }
    return words;
  }

 private:
  void add_line(Words& words, std::string_view text, std::uint32_t line) {
    for (const std::string_view word : unicode::words_of(text)) {
      if (is_continuation_mark(word)) {
        continue;
      }
      std::string lowered(word);
      std::transform(lowered.begin(), lowered.end(), lowered.begin(), ascii_lower);
      const auto [place, added] =
          ids_.try_emplace(std::move(lowered), static_cast<std::uint32_t>(ids_.size()));
      words.ids.push_back(place->second);
      words.lines.push_back(line);
    }
  }

  std::unordered_map<std::string, std::uint32_t> ids_;
};

// ---- How alike two scenes are

// The scene's pairs of neighbouring words, sorted: the first word paired with a start.
std::vector<std::uint64_t> word_pairs(const Words& words) {
  std::vector<std::uint64_t> pairs;
  pairs.reserve(words.ids.size());
  std::uint64_t before = UINT32_MAX;
  for (const std::uint32_t id : words.ids) {
    pairs.push_back(before << 32 | id);
    before = id;
  }
  std::sort(pairs.begin(), pairs.end());
  return pairs;
}

// The share of the two scenes' pairs of words that both hold: 1 for the same text.
double likeness(const std::vector<std::uint64_t>& a, const std::vector<std::uint64_t>& b) {
  if (a.empty() && b.empty()) {
    return 1;
  }
  std::size_t common = 0;
  for (auto x = a.begin(), y = b.begin(); x != a.end() && y != b.end();) {
    if (*x < *y) {
      ++x;
    } else if (*y < *x) {
      ++y;
    } else {
      ++common, ++x, ++y;
    }
  }
  return 2.0 * static_cast<double>(common) / static_cast<double>(a.size() + b.size());
}

// ---- Which words changed

// Marks the words of a and b that a shortest edit from a to b keeps (Myers' difference), after
// their common start and end; when the edit is longer than kMostEdits, the stretch between
// counts as changed.
void mark_kept(std::span<const std::uint32_t> a, std::span<const std::uint32_t> b,
               std::vector<bool>& a_kept, std::vector<bool>& b_kept) {
  std::size_t start = 0;
  while (start < a.size() && start < b.size() && a[start] == b[start]) {
    a_kept[start] = b_kept[start] = true;
    ++start;
  }
  std::size_t end = 0;
  while (end < a.size() - start && end < b.size() - start &&
         a[a.size() - 1 - end] == b[b.size() - 1 - end]) {
    a_kept[a.size() - 1 - end] = b_kept[b.size() - 1 - end] = true;
    ++end;
  }
  const std::span<const std::uint32_t> x_words = a.subspan(start, a.size() - start - end);
  const std::span<const std::uint32_t> y_words = b.subspan(start, b.size() - start - end);
  const auto n = static_cast<std::ptrdiff_t>(x_words.size());
  const auto m = static_cast<std::ptrdiff_t>(y_words.size());
  const std::ptrdiff_t most = std::min<std::ptrdiff_t>(n + m, kMostEdits);
  // The furthest x reached on each diagonal k = x - y; and after each number of edits d, those of
  // the diagonals -d - 1 to d + 1, one after the other.
  std::vector<std::ptrdiff_t> furthest(static_cast<std::size_t>(2 * most + 3), 0), trace;
  const auto at = [&](std::vector<std::ptrdiff_t>& v, std::ptrdiff_t k) -> std::ptrdiff_t& {
    return v[static_cast<std::size_t>(k + most + 1)];
  };
  const auto traced = [&](std::ptrdiff_t d, std::ptrdiff_t k) {
    return trace[static_cast<std::size_t>(d * d + 2 * d + k + d + 1)];
  };
  std::optional<std::ptrdiff_t> edits;
  for (std::ptrdiff_t d = 0; d <= most && !edits; ++d) {
    for (std::ptrdiff_t k = -d; k <= d; k += 2) {
      std::ptrdiff_t x = k == -d || (k != d && at(furthest, k - 1) < at(furthest, k + 1))
                             ? at(furthest, k + 1)
                             : at(furthest, k - 1) + 1;
      std::ptrdiff_t y = x - k;
      while (x < n && y < m &&
             x_words[static_cast<std::size_t>(x)] == y_words[static_cast<std::size_t>(y)]) {
        ++x, ++y;
      }
      at(furthest, k) = x;
      if (x >= n && y >= m) {
        edits = d;
        break;
      }
    }
    const auto first = furthest.begin() + (most - d);
    trace.insert(trace.end(), first, first + 2 * d + 3);
  }
  if (!edits) {
    return;
  }
  const auto keep = [&](std::ptrdiff_t x, std::ptrdiff_t y) {
    a_kept[start + static_cast<std::size_t>(x)] = b_kept[start + static_cast<std::size_t>(y)] =
        true;
  };
  std::ptrdiff_t x = n, y = m;
  for (std::ptrdiff_t d = *edits; d > 0; --d) {
    const std::ptrdiff_t k = x - y;
    const std::ptrdiff_t from_k =
        k == -d || (k != d && traced(d - 1, k - 1) < traced(d - 1, k + 1)) ? k + 1 : k - 1;
    const std::ptrdiff_t from_x = traced(d - 1, from_k), from_y = from_x - from_k;
    while (x > from_x && y > from_y) {
      keep(--x, --y);
    }
    x = from_x, y = from_y;
  }
  while (x > 0 && y > 0) {
    keep(--x, --y);
  }
}

std::size_t lines_with_changes(const Words& words, const std::vector<bool>& kept) {
  std::size_t count = 0;
  std::optional<std::uint32_t> last;
  for (std::size_t i = 0; i < words.ids.size(); ++i) {
    if (!kept[i] && words.lines[i] != last) {
      ++count;
      last = words.lines[i];
    }
  }
  return count;
}

std::size_t lines_changed(const Words& a, const Words& b) {
  std::vector<bool> a_kept(a.ids.size()), b_kept(b.ids.size());
  mark_kept(a.ids, b.ids, a_kept, b_kept);
  return std::max(lines_with_changes(a, a_kept), lines_with_changes(b, b_kept));
}

// ---- Scenes paired across the drafts

// A scene of either draft: its words, their pairs, and the scene of the other draft it is
// paired with.
struct Side {
  const DraftScene* scene = nullptr;
  Words words;
  std::vector<std::uint64_t> pairs;
  std::optional<std::size_t> partner;
  bool renumbered = false;
};

std::vector<Side> sides_of(std::span<const DraftScene> scenes, Vocabulary& vocabulary) {
  std::vector<Side> sides;
  sides.reserve(scenes.size());
  for (const DraftScene& scene : scenes) {
    Words words = vocabulary.words_of(scene);
    std::vector<std::uint64_t> pairs = word_pairs(words);
    sides.push_back({&scene, std::move(words), std::move(pairs), std::nullopt, false});
  }
  return sides;
}

// Pairs each scene of the newer draft with the scene of the older draft of the same number, the
// n-th of a number that stands more than once with its n-th.
void pair_by_number(std::vector<Side>& older, std::vector<Side>& newer) {
  std::unordered_map<std::string_view, std::vector<std::size_t>> by_number;
  for (std::size_t i = older.size(); i-- > 0;) {
    by_number[older[i].scene->scene_number].push_back(i);
  }
  for (std::size_t i = 0; i < newer.size(); ++i) {
    const auto found = by_number.find(newer[i].scene->scene_number);
    if (found != by_number.end() && !found->second.empty()) {
      newer[i].partner = found->second.back();
      older[found->second.back()].partner = i;
      found->second.pop_back();
    }
  }
}

// Whether a scene may have come from, or gone to, another number: it has text, and no scene of
// the same text stands under its number in the other draft.
bool may_move(const Side& side, const std::vector<Side>& other) {
  if (side.scene->omitted) {
    return false;
  }
  if (!side.partner) {
    return true;
  }
  const Side& partner = other[*side.partner];
  return partner.scene->omitted || likeness(side.pairs, partner.pairs) < kOtherText;
}

struct Candidate {
  double likeness;
  std::size_t from, to;
};

// The scenes that moved to another number: the pairs of movable scenes alike enough, the most
// alike first.
void find_renumbered(std::vector<Side>& older, std::vector<Side>& newer) {
  std::vector<std::size_t> from, to;
  for (std::size_t i = 0; i < older.size(); ++i) {
    if (may_move(older[i], newer)) {
      from.push_back(i);
    }
  }
  for (std::size_t i = 0; i < newer.size(); ++i) {
    if (may_move(newer[i], older)) {
      to.push_back(i);
    }
  }
  if (from.empty() || to.empty()) {
    return;
  }
  // Each scene beside the scenes around its place, when all pairs would be too many.
  const std::size_t reach = std::max<std::size_t>(1, kMostPairs / from.size() / 2);
  std::vector<Candidate> candidates;
  for (std::size_t f = 0; f < from.size(); ++f) {
    const std::size_t middle = f * to.size() / from.size();
    const std::size_t first = middle > reach ? middle - reach : 0;
    const std::size_t last = std::min(to.size(), middle + reach + 1);
    for (std::size_t t = first; t < last; ++t) {
      const Side& a = older[from[f]];
      const Side& b = newer[to[t]];
      const double alike = likeness(a.pairs, b.pairs);
      if (alike >= kSameText && a.scene->scene_number != b.scene->scene_number) {
        candidates.push_back({alike, from[f], to[t]});
      }
    }
  }
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& a, const Candidate& b) { return a.likeness > b.likeness; });
  for (const Candidate& candidate : candidates) {
    Side& a = older[candidate.from];
    Side& b = newer[candidate.to];
    if (a.renumbered || b.renumbered) {
      continue;
    }
    // Their partners by number, if any, are paired no longer.
    if (a.partner) {
      newer[*a.partner].partner.reset();
    }
    if (b.partner) {
      older[*b.partner].partner.reset();
    }
    a.partner = candidate.to;
    b.partner = candidate.from;
    a.renumbered = b.renumbered = true;
  }
}

void add_if_changed(DraftComparison& comparison, const Side& before, const Side& after) {
  const std::size_t lines = lines_changed(before.words, after.words);
  if (lines == 0) {
    return;
  }
  const DraftScene& a = *before.scene;
  const DraftScene& b = *after.scene;
  comparison.changed.push_back({std::string(b.scene_number), lines, a.eighths, b.eighths,
                                a.set != b.set, a.time_of_day != b.time_of_day, a.pages, b.pages});
}

}  // namespace

std::vector<DraftScene> draft_scenes(const ScriptText& script, const HeadingAnalysis& found) {
  const std::vector<SceneFacts> facts = scene_facts(script, found.headings);
  const SceneCut cut(script.text, found.headings);
  std::vector<DraftScene> scenes;
  scenes.reserve(found.headings.size());
  for (std::size_t i = 0; i < found.headings.size(); ++i) {
    const SceneHeading& heading = found.headings[i];
    const std::string_view text = cut.part_of(heading).text;
    const std::size_t line_end = std::min(text.find('\n'), text.size());
    scenes.push_back({heading.scene_number, is_omitted_type_word(heading.type_word),
                      heading.type_word, heading.location, text.substr(line_end), facts[i].set,
                      facts[i].time_of_day, facts[i].eighths, facts[i].pages});
  }
  return scenes;
}

DraftComparison compare_drafts(std::span<const DraftScene> older,
                               std::span<const DraftScene> newer) {
  Vocabulary vocabulary;
  std::vector<Side> before = sides_of(older, vocabulary);
  std::vector<Side> after = sides_of(newer, vocabulary);
  pair_by_number(before, after);
  find_renumbered(before, after);

  DraftComparison comparison;
  for (const Side& scene : after) {
    const std::string number(scene.scene->scene_number);
    if (scene.renumbered) {
      const Side& from = before[*scene.partner];
      comparison.renumbered.push_back({std::string(from.scene->scene_number), number});
      add_if_changed(comparison, from, scene);
    } else if (!scene.partner) {
      (scene.scene->omitted ? comparison.omitted : comparison.added).push_back(number);
    } else if (const Side& from = before[*scene.partner]; scene.scene->omitted) {
      (from.scene->omitted ? comparison.unchanged : comparison.omitted).push_back(number);
    } else {
      const std::size_t changes = comparison.changed.size();
      add_if_changed(comparison, from, scene);
      if (comparison.changed.size() == changes) {
        comparison.unchanged.push_back(number);
      }
    }
  }
  // An OMITTED heading whose number a renumbered scene now holds is gone with no fault.
  std::unordered_set<std::string_view> newer_numbers;
  for (const DraftScene& scene : newer) {
    newer_numbers.insert(scene.scene_number);
  }
  for (const Side& scene : before) {
    if (!scene.partner &&
        !(scene.scene->omitted && newer_numbers.contains(scene.scene->scene_number))) {
      comparison.removed.emplace_back(scene.scene->scene_number);
    }
  }
  return comparison;
}

}  // namespace tavrin
