#include "tests/support/screenplay.h"

#include <array>
#include <cstddef>
#include <string_view>

#include "tests/support/screenplay_page.h"

namespace tavrin::samples {
namespace {

// The text with its first word set off by a Fountain emphasis marker.
std::string emphasised(std::string_view text, std::string_view marker) {
  const std::size_t space = text.find(' ');
  const std::string_view word = text.substr(0, space);
  return std::string(marker) + std::string(word) + std::string(marker) +
         std::string(text.substr(word.size()));
}

// The text cut into two lines at its middle word break.
std::string in_two_lines(std::string text) {
  const std::size_t space = text.find(' ', text.size() / 2);
  if (space != std::string::npos) {
    text[space] = '\n';
  }
  return text;
}

// Writes the screenplay as a writer keeps it in Fountain, with the draft's markup that a reader
// must drop: sections, synopses, notes, boneyard and page breaks.
class FountainWriter {
 public:
  std::string document(const Screenplay& screenplay) {
    title_page(screenplay.title_page);
    text_ += "\n# ACT ONE\n";
    const Paragraph* before = nullptr;
    for (const Paragraph& paragraph : screenplay.body) {
      const bool continues = before != nullptr && continues_speech(*before, paragraph);
      if (!continues) {
        text_ += '\n';
      }
      element(paragraph, before != nullptr && before->kind == Element::dialogue);
      before = &paragraph;
    }
    return std::move(text_);
  }

 private:
  void title_page(const std::vector<std::string>& lines) {
    constexpr std::array<std::string_view, 3> kKeys = {"Title", "Credit", "Author"};
    std::size_t written = 0;
    for (const std::string& line : lines) {
      if (line.empty()) {
        continue;
      }
      if (written < kKeys.size()) {
        text_ += std::string(kKeys[written]) + ": " + (written == 0 ? "_**" + line + "**_" : line);
      } else {
        text_ += (written == kKeys.size() ? "Notes:\n" : "") + std::string("    ") + line;
      }
      text_ += '\n';
      ++written;
    }
  }

  void element(const Paragraph& paragraph, bool after_dialogue) {
    switch (paragraph.kind) {
      case Element::heading:
        heading(paragraph);
        return;
      case Element::action:
        action(paragraph.text);
        return;
      case Element::character:
        // Every fifth speech that follows another at once is spoken at the same time.
        text_ += paragraph.text + (after_dialogue && ++speeches_after_speech_ % 5 == 0 ? " ^" : "");
        break;
      case Element::dialogue:
        text_ += ++dialogues_ % 6 == 0 ? emphasised(paragraph.text, "**") : paragraph.text;
        break;
      case Element::parenthetical:
        text_ += paragraph.text;
        break;
      case Element::transition:
        text_ += (++transitions_ % 2 == 0 ? "> " : "") + paragraph.text;
        break;
    }
    text_ += '\n';
  }

  void heading(const Paragraph& paragraph) {
    ++headings_;
    if (headings_ % 30 == 0) {
      text_ += "===\n\n";
    }
    if (headings_ % 40 == 0) {
      text_ += "/*\n\nINT. DISCARDED ROOM - NIGHT #999#\n\nNobody remembers this scene.\n\n*/\n\n";
    }
    if (headings_ % 50 == 0) {
      text_ += "# ACT " + std::to_string(headings_ / 50 + 1) + "\n\n";
    }
    const std::string_view text = paragraph.text;
    // Fountain knows a heading by its type word; any other heading is forced with a dot.
    const bool forced = !text.starts_with("INT") && !text.starts_with("EXT");
    text_ += (forced ? "." : "") + paragraph.text;
    if (!paragraph.scene_number.empty()) {
      text_ += " #" + paragraph.scene_number + "#";
    }
    text_ += '\n';
    if (headings_ % 10 == 1) {
      text_ += "= Somebody learns something they should not.\n";
    }
  }

  void action(const std::string& text) {
    switch (++actions_ % 9) {
      case 1:
        text_ += emphasised(text, "*");
        break;
      case 4:
        text_ += in_two_lines(text) + " [[Check the light\nwith the gaffer.]]";
        break;
      case 7:
        text_ += "[[Cut for time? /* maybe */]]" + emphasised(text, "_");
        break;
      default:
        text_ += text;
    }
    text_ += '\n';
  }

  std::string text_;
  std::size_t headings_ = 0, actions_ = 0, dialogues_ = 0, transitions_ = 0;
  std::size_t speeches_after_speech_ = 0;
};

}  // namespace

std::string screenplay_as_fountain(const Screenplay& screenplay) {
  return FountainWriter().document(screenplay);
}

}  // namespace tavrin::samples
