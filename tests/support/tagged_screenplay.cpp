/*
 * Builds screenplays whose words end in their scene's number, and reads that number back from a
 * single word. Both directions rely on the same few tags.
 */
#include "tests/support/tagged_screenplay.h"

#include <array>

namespace tavrin::samples {
namespace {

// Must list each tag that the builder below puts before a scene number.
constexpr std::array<std::string_view, 4> kTags = {"ROOM", "act", "MARA", "say"};

// For example, tag "act", scene "7" and count 3 give "act7 act7 act7".
std::string words(std::string_view tag, const std::string& scene, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) {
      text += ' ';
    }
    text += tag;
    text += scene;
  }
  return text;
}

}  // namespace

// A scene asked for 12 lines counts 2, 6, 11, 15 and stops, so it may overshoot by part of a
// paragraph; a request of 2 or less yields the heading alone.
Screenplay tagged_screenplay(const std::vector<std::size_t>& scene_lines) {
  Screenplay screenplay;
  screenplay.title_page = {"SIDES", "", "Shooting Script"};
  for (std::size_t index = 0; index < scene_lines.size(); ++index) {
    const std::string scene = std::to_string(index + 1);
    std::vector<Paragraph>& body = screenplay.body;
    body.push_back({Element::heading, "INT. ROOM" + scene + " - DAY", scene});
    // A heading takes two lines, action of 30 words four, a speech of 20 words five.
    for (std::size_t lines = 2, paragraph = 0; lines < scene_lines[index]; ++paragraph) {
      if (paragraph % 2 == 0) {
        body.push_back({Element::action, words("act", scene, 30), {}});
        lines += 4;
      } else {
        body.push_back({Element::character, "MARA" + scene, {}});
        body.push_back({Element::dialogue, words("say", scene, 20), {}});
        lines += 5;
      }
    }
  }
  return screenplay;
}

// "ROOM12" gives "12", while "act7." gives "" because only digits may follow the tag.
std::string tagged_scene(std::string_view word) {
  for (const std::string_view tag : kTags) {
    if (word.starts_with(tag) && word.size() > tag.size() &&
        word.find_first_not_of("0123456789", tag.size()) == std::string_view::npos) {
      return std::string(word.substr(tag.size()));
    }
  }
  return {};
}

}  // namespace tavrin::samples
