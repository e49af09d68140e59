/*
 * Builds synthetic scripts for benchmarks in memory. Each script function makes its own writer,
 * picks the kind of scene body, and feeds it rising scene numbers until the text or the heading
 * count is large enough. The random choices of a writer come from one generator with a fixed seed,
 * so the order of the draws is part of the output: adding, removing or reordering one changes the
 * text after it. The adversarial lines use no randomness and are put together directly.
 */
#include "bench/script_generator.h"

#include <array>
#include <initializer_list>
#include <random>
#include <string_view>

namespace tavrin::bench {
namespace {

constexpr std::array<std::string_view, 8> kLocations = {
    "KITCHEN",           "GARDEN", "POLICE STATION - INTERVIEW ROOM", "CAR", "HARBOUR", "ATTIC",
    "HOSPITAL CORRIDOR", "STREET"};
constexpr std::array<std::string_view, 4> kTypeWords = {"INT.", "EXT.", "INT./EXT.", "EXT./INT."};
constexpr std::array<std::string_view, 4> kTimes = {"DAY", "NIGHT", "CONTINUOUS", "LATER"};
constexpr std::array<std::string_view, 4> kCharacters = {"MARA", "JONAH", "DETECTIVE OKAFOR",
                                                         "THE DRIVER"};
constexpr std::array<std::string_view, 16> kWords = {
    "the",     "door", "slowly", "opens", "rain",   "against", "window", "she",
    "watches", "him",  "across", "room",  "silent", "engine",  "light",  "falls"};

// What follows each heading.
enum class SceneBody {
  long_paragraphs,   // four paragraphs of action, each with a speech
  short_paragraphs,  // a few lines of action and one to three speeches
  one_line,          // one line of action
  // The heading stands alone, and end_heading leaves out the blank line as well.
  none,
};

class ScriptWriter {
 public:
  explicit ScriptWriter(SceneBody body) : body_(body) {}

  void title_page() {
    text_ += "                              THE LONG HARBOUR\n\n";
    text_ += "                                 Written by\n\n";
    text_ += "                                A. Writer\n\n\n\n";
    text_ += "Shooting Script\n\n";
  }

  // Scene n, possibly with lettered and part-numbered companions or omitted.
  void scene(std::size_t n) {
    const std::string number = std::to_string(n);
    // The three special cases never meet on one number. Scene 13 is omitted, 11 becomes 11pt1/2
    // and 11pt2/2, and 7 is followed by 7A.
    if (n % 25 == 13) {
      omitted_scene(number);
    } else if (n % 20 == 11) {
      body_scene(number + "pt1/2");
      body_scene(number + "pt2/2");
    } else {
      body_scene(number);
      if (n % 15 == 7) {
        body_scene(number + "A");
      }
    }
  }

  // Scene n of a script in which every third scene number is lettered or in parts.
  void shooting_scene(std::size_t n) {
    const std::string number = std::to_string(n);
    // This test has to come first, as the cases overlap here: 13 also leaves 1 when divided by 6,
    // and 88 leaves 4, yet both are omitted.
    if (n % 25 == 13) {
      omitted_scene(number);
    } else if (n % 6 == 1) {
      body_scene(number);
      body_scene(number + "A");
    } else if (n % 6 == 4) {
      body_scene(number + "pt1/2");
      body_scene(number + "pt2/2");
    } else {
      body_scene(number);
    }
  }

  const std::string& text() const { return text_; }
  std::size_t heading_count() const { return heading_count_; }

 private:
  // An omitted scene gets no body but still counts as a heading.
  void omitted_scene(const std::string& number) {
    append_words({number, "OMITTED", number});
    end_heading();
  }

  void body_scene(const std::string& number) {
    // A braced list is evaluated from left to right, which fixes the order of the three draws;
    // ordinary function arguments would not.
    append_words({number, pick(kTypeWords), pick(kLocations), "-", pick(kTimes), number});
    end_heading();
    switch (body_) {
      case SceneBody::long_paragraphs:
        long_body();
        break;
      case SceneBody::short_paragraphs:
        short_body();
        break;
      case SceneBody::one_line:
        sentence(10);
        break;
      case SceneBody::none:
        break;
    }
  }

  void end_heading() {
    ++heading_count_;
    text_ += body_ == SceneBody::none ? "\n" : "\n\n";
  }

  void long_body() {
    for (int paragraph = 0; paragraph < 4; ++paragraph) {
      sentence(14);
      sentence(12);
      text_ += "\n                    ";
      text_ += pick(kCharacters);
      text_ += "\n          ";
      sentence(8);
      text_ += "          ";
      sentence(7);
      text_ += "          ";
      sentence(6);
      text_ += "\n";
    }
  }

  void short_body() {
    // The loop's start value is drawn once, so the number of lines is settled before the first
    // sentence draws its words.
    for (std::size_t line = between(1, 4); line > 0; --line) {
      sentence(between(8, 11));
    }
    for (std::size_t speech = between(1, 3); speech > 0; --speech) {
      text_ += "\n                    ";
      text_ += pick(kCharacters);
      text_ += '\n';
      // True for one of four equally likely values, so about a quarter of the speeches get a beat.
      if (between(0, 3) == 0) {
        text_ += "               (beat)\n";
      }
      for (std::size_t line = between(1, 4); line > 0; --line) {
        text_ += "          ";
        sentence(between(4, 6));
      }
    }
    text_ += '\n';
  }

  // The words are copied into the text before the call returns, so views of temporary strings are
  // fine as arguments.
  void append_words(std::initializer_list<std::string_view> words) {
    const char* separator = "";
    for (const std::string_view word : words) {
      text_ += separator;
      text_ += word;
      separator = " ";
    }
  }

  // A line of random words ending with a full stop.
  void sentence(std::size_t words) {
    for (std::size_t i = 0; i < words; ++i) {
      if (i > 0) {
        text_ += ' ';
      }
      text_ += pick(kWords);
    }
    text_ += ".\n";
  }

  // Both ends are included, and low must not exceed high.
  std::size_t between(std::size_t low, std::size_t high) {
    return std::uniform_int_distribution<std::size_t>(low, high)(random_);
  }

  template <std::size_t N>
  std::string_view pick(const std::array<std::string_view, N>& choices) {
    return choices[between(0, N - 1)];
  }

  SceneBody body_;
  std::string text_;
  std::size_t heading_count_ = 0;
  // The seed is the same for each writer, so equal arguments give equal text.
  std::mt19937 random_{2024};
};

}  // namespace

std::string feature_script(std::size_t scene_count) {
  ScriptWriter writer(SceneBody::long_paragraphs);
  writer.title_page();
  // The count is checked between scene numbers, so a number with two headings can overshoot by
  // one: for 7, scenes 1 to 6 give six headings, then 7 and 7A make eight.
  for (std::size_t n = 1; writer.heading_count() < scene_count; ++n) {
    writer.scene(n);
  }
  return writer.text();
}

// Makes the same calls in the same order as feature_script, so the shorter of their two texts is
// the beginning of the longer. The last scene is never cut, so the text usually runs past
// min_bytes.
std::string stress_script(std::size_t min_bytes) {
  ScriptWriter writer(SceneBody::long_paragraphs);
  writer.title_page();
  for (std::size_t n = 1; writer.text().size() < min_bytes; ++n) {
    writer.scene(n);
  }
  return writer.text();
}

std::string shooting_script(std::size_t min_bytes) {
  ScriptWriter writer(SceneBody::short_paragraphs);
  writer.title_page();
  for (std::size_t n = 1; writer.text().size() < min_bytes; ++n) {
    writer.shooting_scene(n);
  }
  return writer.text();
}

// Has no title page, so the text starts with the heading of scene 1, and a count of zero gives an
// empty text.
std::string heading_list(std::size_t heading_count, bool with_a_line) {
  ScriptWriter writer(with_a_line ? SceneBody::one_line : SceneBody::none);
  for (std::size_t n = 1; writer.heading_count() < heading_count; ++n) {
    writer.scene(n);
  }
  return writer.text();
}

// The subtractions below are unsigned, so bytes must be at least 9 or they wrap round to huge
// sizes.
std::vector<AdversarialLine> adversarial_lines(std::size_t bytes) {
  const auto repeated = [](std::string_view piece, std::size_t size) {
    std::string text;
    // The last piece may run past size, and the extra room avoids a reallocation for it.
    text.reserve(size + piece.size());
    while (text.size() < size) {
      text += piece;
    }
    return text;
  };
  // The amounts taken off are the lengths of the fixed parts, as 7 for "1 INT. " and 1 for "-".
  // Only the first line can be a byte too long, when bytes is odd. The peak memory benchmark picks
  // these lines by index, so their order matters.
  return {
      {"word_digit_runs", "1 INT. " + repeated("a1", bytes - 8) + "-", true},
      {"blanks_in_numbered_location", "1 INT. x" + std::string(bytes - 9, ' ') + "y", true},
      {"blanks_in_unnumbered_location", "INT -- a" + std::string(bytes - 9, ' ') + "b", false},
      {"long_first_token", repeated("1", bytes - 3) + "abc", true},
  };
}

}  // namespace tavrin::bench
