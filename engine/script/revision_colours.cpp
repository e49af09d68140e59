/*
 * Finds the revision colour that a label names and places it in the order of revisions. Labels are
 * read word by word: a colour counts when a revision word or a date stands in the label, or when
 * it is the whole label, and a round word before it adds a prefix such as "Double ". The resulting
 * normalised name, such as "Double Blue", is what revision_rank turns into a number and
 * colour_of_rank turns back.
 */
#include "engine/script/revision_colours.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/text/ascii_text.h"
#include "engine/text/unicode_text.h"
#include "tavrin/revisions.h"

namespace tavrin {
namespace {

// The colours of revised pages in their usual order, as a colour is named once normalised. Grey
// is Gray spelt otherwise, of the same rank.
constexpr std::array<std::string_view, 12> kColours = {"White",  "Blue",      "Pink", "Yellow",
                                                       "Green",  "Goldenrod", "Buff", "Salmon",
                                                       "Cherry", "Tan",       "Gray", "Grey"};
// One less than the size of kColours, since Gray and Grey share the last place of a round.
constexpr int kColoursPerRound = 11;

// The rounds after the first, as a label names them before the colour ("2nd Blue").
constexpr std::array<std::string_view, 2> kRounds = {"Double ", "Triple "};

std::string_view word_of_label(std::string_view word) {
  return trimmed(word, "().,:-");
}

// The round of revisions that the word before a colour names: "2nd Blue" is the second round of
// blue pages.
std::string_view round_of(std::string_view word) {
  if (equals_one_of_caseless(word_of_label(word), {"2ND", "SECOND", "DOUBLE", "DBL"})) {
    return kRounds[0];
  }
  if (equals_one_of_caseless(word_of_label(word), {"3RD", "THIRD", "TRIPLE"})) {
    return kRounds[1];
  }
  return "";
}

}  // namespace

bool is_date(std::string_view word) {
  word = trimmed(word, "()[],");
  const std::size_t first = word.find_first_not_of("0123456789");
  // A word of digits alone has no separator and must leave here, before word[first] is read.
  if (first == std::string_view::npos ||
      std::string_view("/.-").find(word[first]) == std::string_view::npos) {
    return false;
  }
  std::vector<std::size_t> lengths;
  for (std::size_t begin = 0; begin <= word.size();) {
    // The first separator found has to serve for the whole word, so "3/4-24" fails: its second
    // piece, "4-24", is not all digits. Taking the smaller of npos and the size ends the last
    // piece at the end of the word.
    const std::size_t end = std::min(word.find(word[first], begin), word.size());
    if (!is_ascii_digits(word.substr(begin, end - begin))) {
      return false;
    }
    lengths.push_back(end - begin);
    begin = end + 1;
  }
  const auto within = [](std::size_t length, std::size_t low, std::size_t high) {
    return length >= low && length <= high;
  };
  // The lengths of the three pieces decide, not their values, so day and month may come in either
  // order: "3/4/24" has lengths 1, 1, 2 and "2024-03-04" has 4, 2, 2.
  return lengths.size() == 3 &&
         ((within(lengths[0], 1, 2) && within(lengths[1], 1, 2) &&
           (lengths[2] == 2 || lengths[2] == 4)) ||
          (lengths[0] == 4 && within(lengths[1], 1, 2) && within(lengths[2], 1, 2)));
}

bool is_revision_word(std::string_view word) {
  return equals_one_of_caseless(word_of_label(word),
                                {"REV", "REVISED", "REVISION", "REVISIONS", "DRAFT"});
}

// The view returned points into kColours, not into the word, so it stays valid after the word is
// gone.
std::optional<std::string_view> colour_of_word(std::string_view word) {
  for (const std::string_view colour : kColours) {
    if (equals_caseless(word_of_label(word), colour)) {
      return colour;
    }
  }
  return std::nullopt;
}

std::string revision_colour_in(std::span<const std::string_view> label) {
  std::vector<std::size_t> revisions;
  for (std::size_t index = 0; index < label.size(); ++index) {
    if (is_revision_word(label[index]) || is_date(label[index])) {
      revisions.push_back(index);
    }
  }
  std::string nearest;
  // No real distance reaches the label's size, so a colour that keeps this value is never taken:
  // "BLUE VALENTINE" gives an empty result.
  std::size_t nearest_distance = label.size();
  for (std::size_t index = 0; index < label.size(); ++index) {
    const std::optional<std::string_view> colour = colour_of_word(label[index]);
    if (!colour) {
      continue;
    }
    const std::string_view round = index > 0 ? round_of(label[index - 1]) : "";
    // True when the label is just the colour, or just a round word and the colour, as in "2nd
    // Blue".
    const bool alone = index + 1 == label.size() && index == (round.empty() ? 0 : 1);
    std::size_t distance = alone ? 0 : label.size();
    for (const std::size_t revision : revisions) {
      distance = std::min(distance, revision > index ? revision - index : index - revision);
    }
    // In "WHITE NOISE - Pink Rev." White is taken first at distance 4, then Pink replaces it at
    // distance 1. On a tie the earlier colour stays.
    if (distance < nearest_distance) {
      nearest = std::string(round) + std::string(*colour);
      nearest_distance = distance;
    }
  }
  return nearest;
}

std::optional<int> revision_rank(std::string_view colour) {
  int round = 0;
  for (std::size_t later = 0; later < kRounds.size(); ++later) {
    if (colour.starts_with(kRounds[later])) {
      colour.remove_prefix(kRounds[later].size());
      round = static_cast<int>(later) + 1;
    }
  }
  const auto found = std::find(kColours.begin(), kColours.end(), colour);
  if (found == kColours.end()) {
    return std::nullopt;
  }
  // Grey, at index 11, is brought down to Gray's place, 10. "Double Blue" is round 1, place 1, so
  // its rank is 1 * 11 + 1 = 12.
  const int place = std::min(static_cast<int>(found - kColours.begin()), kColoursPerRound - 1);
  return round * kColoursPerRound + place;
}

std::string colour_of_rank(int rank) {
  // Three rounds of eleven colours make 0 to 32 the valid ranks; others give an empty string.
  if (rank < 0 || rank >= kColoursPerRound * static_cast<int>(kRounds.size() + 1)) {
    return {};
  }
  const int round = rank / kColoursPerRound;
  std::string colour = round > 0 ? std::string(kRounds[static_cast<std::size_t>(round - 1)]) : "";
  return colour + std::string(kColours[static_cast<std::size_t>(rank % kColoursPerRound)]);
}

std::optional<std::string> revision_colour_named(std::string_view text) {
  std::string colour = revision_colour_in(unicode::words_of(text));
  return colour.empty() ? std::nullopt : std::optional(std::move(colour));
}

// A colour without a rank counts as -1, before White; of two such colours neither is earlier.
bool is_earlier_revision(std::string_view a, std::string_view b) {
  return revision_rank(a).value_or(-1) < revision_rank(b).value_or(-1);
}

std::span<const std::string_view> revision_colours() {
  // Leaves out the second spelling, Grey, so that each rank of the first round appears once.
  return std::span(kColours).first(kColoursPerRound);
}

}  // namespace tavrin
