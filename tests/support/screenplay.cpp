/*
 * Builds sample screenplays and prints them as plain text. A Generator, made anew for each feature
 * script, draws all its scenes from one random engine, while a fixed list of headings gives the
 * short shooting script. Both fill a body in which a heading opens a scene and a character cue
 * opens a speech. The layout helpers (indents, wrapping, the test for a continued speech) decide
 * how those paragraphs fall into lines, and screenplay_as_text puts the lines together.
 */
#include "tests/support/screenplay.h"

#include <algorithm>
#include <array>
#include <random>
#include <string_view>
#include <utility>

#include "tests/support/screenplay_page.h"

namespace tavrin::samples {
namespace {

constexpr std::array<std::string_view, 10> kLocations = {"KITCHEN",
                                                         "GARDEN",
                                                         "POLICE STATION - INTERVIEW ROOM",
                                                         "CAR",
                                                         "HARBOUR",
                                                         "ATTIC",
                                                         "HOSPITAL CORRIDOR",
                                                         "STREET",
                                                         "LIGHTHOUSE - STAIRS",
                                                         "FERRY DECK"};
constexpr std::array<std::string_view, 4> kTimes = {"DAY", "NIGHT", "CONTINUOUS", "LATER"};
constexpr std::array<std::string_view, 5> kCharacters = {"MARA", "JONAH", "DETECTIVE OKAFOR",
                                                         "THE DRIVER", "MRS. HALE"};
// sentence() makes the capital by arithmetic, so each word must start with a lower-case ASCII
// letter.
constexpr std::array<std::string_view, 24> kWords = {
    "the",     "door", "slowly", "opens", "rain",   "against", "window", "she",
    "watches", "him",  "across", "room",  "silent", "engine",  "light",  "falls",
    "a",       "cold", "wind",   "turns", "every",  "page",    "quiet",  "harbour"};
constexpr std::array<std::string_view, 3> kParentheticals = {"(quietly)", "(beat)",
                                                             "(not looking up)"};
constexpr std::array<std::string_view, 3> kTransitions = {
    "CUT TO:", "DISSOLVE TO:", "SMASH CUT TO:"};

// One engine serves the whole script, so adding, removing or reordering a draw changes what is
// generated after it.
class Generator {
 public:
  Generator(unsigned seed, bool numbered) : random_(seed), numbered_(numbered) {}

  // One scene number can give two headings, so the result may exceed the count by one: for 7,
  // numbers 1 to 6 give six headings, then number 7 adds 7 and 7A, eight in all.
  Screenplay feature(std::size_t scene_count) {
    Screenplay screenplay;
    screenplay.title_page = {"THE LONG HARBOUR", "", "Written by", "",
                             "A. Writer",        "", "",           "Shooting Script"};
    for (std::size_t n = 1; headings_ < scene_count; ++n) {
      scene(screenplay.body, n);
    }
    return screenplay;
  }

 private:
  // The three special cases cannot meet, since their numbers leave 3, 1 and 2 when divided by 5.
  // Scenes 13 and 38 are omitted, 11 and 31 come in two parts, 7 and 22 are followed by 7A and
  // 22A.
  void scene(std::vector<Paragraph>& body, std::size_t n) {
    const std::string number = std::to_string(n);
    if (numbered_ && n % 25 == 13) {
      heading(body, number, "OMITTED");
    } else if (numbered_ && n % 20 == 11) {
      scene_body(body, number + "pt1/2");
      scene_body(body, number + "pt2/2");
    } else {
      scene_body(body, number);
      if (numbered_ && n % 15 == 7) {
        scene_body(body, number + "A");
      }
    }
  }

  void scene_body(std::vector<Paragraph>& body, const std::string& number) {
    const std::string_view type_word =
        pick(std::array<std::string_view, 3>{"INT", "EXT", "INT./EXT"});
    // The longest heading (INT./EXT, the interview room, CONTINUOUS) takes 54 characters in a
    // numbered script and 57 with the dashes, so generated headings still fit on one line of
    // kHeadingWidth.
    std::string text(type_word);
    text += numbered_ ? ". " : " -- ";
    text += pick(kLocations);
    text += numbered_ ? " - " : " -- ";
    text += pick(kTimes);
    heading(body, number, std::move(text));
    action(body, 40 + below(30));
    for (std::size_t speech = 0, speeches = 1 + below(4); speech < speeches; ++speech) {
      body.push_back({Element::character, std::string(pick(kCharacters)), {}});
      if (below(4) == 0) {
        body.push_back({Element::parenthetical, std::string(pick(kParentheticals)), {}});
      }
      body.push_back({Element::dialogue, sentence(8 + below(30)), {}});
      // Without this action the next cue follows the speech directly, which is what the Final
      // Draft writer needs for dual dialogue.
      if (below(3) == 0) {
        action(body, 10 + below(40));
      }
    }
    if (below(5) == 0) {
      body.push_back({Element::transition, std::string(pick(kTransitions)), {}});
    }
  }

  // The number is dropped here for an unnumbered script. Omitted headings must be counted too, as
  // feature() stops by this count.
  void heading(std::vector<Paragraph>& body, const std::string& number, std::string text) {
    body.push_back({Element::heading, std::move(text), numbered_ ? number : std::string()});
    ++headings_;
  }

  void action(std::vector<Paragraph>& body, std::size_t words) {
    body.push_back({Element::action, sentence(words), {}});
  }

  // Needs at least one word, since the capital replaces the first character; the callers here ask
  // for 8 or more.
  std::string sentence(std::size_t words) {
    std::string text;
    for (std::size_t i = 0; i < words; ++i) {
      if (i > 0) {
        text += ' ';
      }
      text += pick(kWords);
    }
    text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text + ".";
  }

  // From 0 to n - 1, so n must be at least 1. The standard fixes what std::mt19937 yields but not
  // how the distribution maps it, so a seed may give another script under another standard
  // library.
  std::size_t below(std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_);
  }

  template <std::size_t N>
  std::string_view pick(const std::array<std::string_view, N>& choices) {
    return choices[below(N)];
  }

  std::mt19937 random_;
  bool numbered_;
  std::size_t headings_ = 0;
};

// A heading's first line leaves room for its number in the right margin.
constexpr std::size_t kActionWidth = 60, kHeadingWidth = 57, kDialogueWidth = 35;

// The paragraph's words in lines of at most `width` characters.
std::vector<std::string> wrapped(std::string_view text, std::size_t width) {
  // Starts with one empty line, so that back() is valid and an empty text still gives a line.
  std::vector<std::string> lines(1);
  while (!text.empty()) {
    const std::size_t space = text.find(' ');
    const std::string_view word = text.substr(0, space);
    // The 1 is the space before the word. A word longer than the width stands alone, uncut. In
    // scene 9 of the shooting script the first line ends after HOTEL at 56 characters, since the
    // next dash would make 58, and "- LATER" goes below.
    if (!lines.back().empty() && lines.back().size() + 1 + word.size() > width) {
      lines.emplace_back();
    }
    if (!lines.back().empty()) {
      lines.back() += ' ';
    }
    lines.back() += word;
    // After the last word space is npos, and npos + 1 would wrap to 0: nothing would be removed
    // and the loop would not end.
    text.remove_prefix(space == std::string_view::npos ? text.size() : space + 1);
  }
  return lines;
}

}  // namespace

std::size_t indent_of(Element kind) {
  switch (kind) {
    case Element::dialogue:
      return 10;
    case Element::parenthetical:
      return 15;
    case Element::character:
      return 20;
    case Element::transition:
      return 45;
    case Element::heading:
    case Element::action:
      break;
  }
  return 0;
}

// The line must fit in the action width, as the subtraction is unsigned. "THE LONG HARBOUR" has 16
// characters and gets 22 spaces.
std::size_t centred_indent(std::string_view line) {
  return (kActionWidth - line.size()) / 2;
}

std::vector<std::string> printed_lines(const Paragraph& paragraph) {
  return wrapped(paragraph.text, paragraph.kind == Element::dialogue  ? kDialogueWidth
                                 : paragraph.kind == Element::heading ? kHeadingWidth
                                                                      : kActionWidth);
}

// A cue as the second paragraph gives false, even straight after dialogue, since it opens a new
// speech.
bool continues_speech(const Paragraph& before, const Paragraph& paragraph) {
  const bool in_speech = before.kind == Element::character ||
                         before.kind == Element::parenthetical || before.kind == Element::dialogue;
  return in_speech &&
         (paragraph.kind == Element::parenthetical || paragraph.kind == Element::dialogue);
}

Screenplay sample_feature(std::size_t scene_count, unsigned seed) {
  return Generator(seed, true).feature(scene_count);
}

// Numbering draws nothing from the engine, so for one seed the scenes have the same words in the
// same order as in sample_feature, without the omitted headings between them.
Screenplay sample_unnumbered(std::size_t scene_count, unsigned seed) {
  return Generator(seed, false).feature(scene_count);
}

Screenplay sample_shooting_script() {
  const std::vector<std::pair<std::string, std::string>> headings = {
      {"1", "EXT. HARBOUR - NIGHT"},
      {"2", "A RIVER."},
      {"3", "INT. McDONALD'S - DAY (Flashback)"},
      {"4", "I./E. CAR - MOVING"},
      {"5", "INT.-EXT. PORCH - DUSK"},
      {"6-7", "OMITTED"},
      {"8", "EXT. ROUTE 66"},
      {"9", "EXT. MIAMI BEACH - OCEAN DRIVE - THE COCONUT GROVE HOTEL - LATER"},
      {"10", "***SCENE DELETED***"},
      {"11", "SCENE OMITTED"},
      {"12", "CLOSE ON: THE LETTER"},
      {"12A", "INT. KITCHEN - DAY"},
      {"A13", "EXT. GARDEN - DAY"},
      {"13", "EXT. GARDEN - LATER"},
      {"I-14", "INT. STUDIO - NIGHT"},
      {"I-14-A", "INT. STUDIO - LATER"},
  };
  Screenplay screenplay;
  screenplay.title_page = {"THE LONG HARBOUR", "", "Written by", "", "A. Writer"};
  for (const auto& [number, text] : headings) {
    screenplay.body.push_back({Element::heading, text, number});
    // Scenes 6-7, 10 and 11 stay bare headings, with no action or speech.
    if (text.find("OMITTED") != std::string::npos || text.find("DELETED") != std::string::npos) {
      continue;
    }
    screenplay.body.push_back(
        {Element::action, "The door slowly opens on scene " + number + ".", {}});
    screenplay.body.push_back({Element::character, "MARA", {}});
    screenplay.body.push_back({Element::dialogue, "Every page turns in the cold wind.", {}});
  }
  return screenplay;
}

// One entry for each heading, empty for an omitted scene, so that positions match those of the
// headings. Cues are compared by their whole text, and one before the first heading is left out.
std::vector<std::vector<std::string>> speakers_by_scene(const Screenplay& screenplay) {
  std::vector<std::vector<std::string>> speakers;
  for (const Paragraph& paragraph : screenplay.body) {
    if (paragraph.kind == Element::heading) {
      speakers.emplace_back();
    } else if (paragraph.kind == Element::character && !speakers.empty() &&
               std::find(speakers.back().begin(), speakers.back().end(), paragraph.text) ==
                   speakers.back().end()) {
      speakers.back().push_back(paragraph.text);
    }
  }
  return speakers;
}

std::string screenplay_as_text(const Screenplay& screenplay) {
  std::string text;
  for (const std::string& line : screenplay.title_page) {
    text += line.empty() ? "" : std::string(centred_indent(line), ' ') + line;
    text += '\n';
  }
  text += "\n\n";
  const Paragraph* before = nullptr;
  for (const Paragraph& paragraph : screenplay.body) {
    if (before != nullptr && !continues_speech(*before, paragraph)) {
      text += '\n';
    }
    if (paragraph.kind == Element::heading) {
      // The numbers on the first line, the rest of a long heading below its words.
      const std::string& number = paragraph.scene_number;
      // For scene 9 of the shooting script this is two spaces, which put "- LATER" under "EXT.".
      const std::string indent(number.empty() ? 0 : number.size() + 1, ' ');
      const std::vector<std::string> lines = printed_lines(paragraph);
      text += number.empty() ? lines.front() : number + " " + lines.front() + " " + number;
      text += '\n';
      for (std::size_t i = 1; i < lines.size(); ++i) {
        text += indent + lines[i] + '\n';
      }
    } else {
      for (const std::string& line : printed_lines(paragraph)) {
        text += std::string(indent_of(paragraph.kind), ' ') + line + '\n';
      }
    }
    before = &paragraph;
  }
  return text;
}

}  // namespace tavrin::samples
