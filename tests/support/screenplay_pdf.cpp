#include "tests/support/screenplay.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/screenplay_page.h"
#include "tests/support/text_pdf.h"

namespace tavrin::samples {
namespace {

// Columns from the page's left edge and lines from its top, as text_pdf.h counts them.
constexpr double kLeftMargin = 15;  // headings and action, an inch and a half in
constexpr double kLeftSceneNumber = 10;
constexpr double kRightSceneNumber = 73;
constexpr double kRightMargin = 75;  // where page numbers and "(CONTINUED)" end
constexpr double kAsteriskColumn = 80;
constexpr int kHeaderLine = 3;  // page number and revision label, half an inch down
constexpr int kFirstLine = 6;   // the script's text, from an inch down to the line before ...
constexpr int kFootLine = 60;   // ... this one, which holds "(CONTINUED)"
constexpr int kTitleLine = 20;
constexpr int kAsteriskEvery = 7;  // text lines
constexpr const char* kRevisionLabel = "Blue Rev. (03/04/24)";

// Sets a screenplay on pages as screenwriting programs do: a heading kept with the start of its
// scene, a cue with the start of its speech, action whole on one page, a speech broken between
// two lines, and the furniture asked for.
class Printer {
 public:
  explicit Printer(const PageFurniture& furniture) : furniture_(furniture) {}

  std::vector<TextPage> print(const Screenplay& screenplay) && {
    title_page(screenplay.title_page);
    start_page();
    const Paragraph* before = nullptr;
    for (const Paragraph& paragraph : screenplay.body) {
      if (paragraph.kind == Element::heading) {
        heading(paragraph);
      } else {
        lines(paragraph, before != nullptr && continues_speech(*before, paragraph));
      }
      before = &paragraph;
    }
    return std::move(pages_);
  }

 private:
  void title_page(const std::vector<std::string>& lines) {
    start_page();
    line_ = kTitleLine;
    for (const std::string& text : lines) {
      put(kLeftMargin + static_cast<double>(centred_indent(text)), text);
      ++line_;
    }
  }

  void heading(const Paragraph& paragraph) {
    const std::vector<std::string> lines = printed_lines(paragraph);
    open(lines.size() + 2, false);  // the heading, a blank line and the scene's first line
    scene_number_ = paragraph.scene_number;
    continuation_ = 0;
    numbered_line(lines.front());
    for (std::size_t i = 1; i < lines.size(); ++i) {
      ++line_;
      put(kLeftMargin, lines[i]);
    }
    ++line_;
  }

  void lines(const Paragraph& paragraph, bool continues) {
    const double column = kLeftMargin + static_cast<double>(indent_of(paragraph.kind));
    const std::vector<std::string> lines = printed_lines(paragraph);
    if (continues) {
      for (const std::string& line : lines) {
        if (room() < 2) {  // this line and "(MORE)"
          break_speech();
        }
        text_line(column, line);
      }
      return;
    }
    if (paragraph.kind == Element::character) {
      cue_ = paragraph.text;
      open(3, true);  // the cue, a line of the speech and "(MORE)"
    } else {
      open(lines.size(), true);
    }
    for (const std::string& line : lines) {
      text_line(column, line);
    }
  }

  // Makes room for a paragraph of its own that needs `keep` lines together: after a blank line on
  // this page when they fit, else at the top of the next page.
  void open(std::size_t keep, bool scene_goes_on) {
    const bool blank = line_ > top_;
    if (room() < keep + (blank ? 1 : 0)) {
      next_page(scene_goes_on);
    } else if (blank) {
      ++line_;
    }
  }

  void break_speech() {
    const double cue_column = kLeftMargin + static_cast<double>(indent_of(Element::character));
    if (furniture_.speech_breaks) {
      put(cue_column, "(MORE)");
    }
    next_page(true);
    if (furniture_.speech_breaks) {
      put(cue_column, cue_ + " (CONT'D)");
      ++line_;
    }
  }

  void next_page(bool scene_goes_on) {
    const bool continued = scene_goes_on && furniture_.continueds;
    if (continued) {
      line_ = kFootLine;
      put(kRightMargin - 11, "(CONTINUED)");
    }
    start_page();
    if (continued) {
      ++continuation_;
      numbered_line(continuation_ < 2 ? "CONTINUED:"
                                      : "CONTINUED: (" + std::to_string(continuation_) + ")");
      line_ += 2;
      top_ = line_;
    }
  }

  void start_page() {
    pages_.emplace_back();
    line_ = kHeaderLine;
    if (furniture_.revision_label) {
      put(kLeftMargin, kRevisionLabel);
    }
    // The title page is not counted, and the script's first page shows no number.
    const std::size_t number = pages_.size() - 1;
    if (furniture_.page_numbers && number >= 2) {
      const std::string text = std::to_string(number) + ".";
      put(kRightMargin - static_cast<double>(text.size()), text);
    }
    line_ = kFirstLine;
    top_ = line_;
  }

  // A line at the left margin with the scene's number in both margins, or around the text when
  // the margins hold none.
  void numbered_line(const std::string& text) {
    const std::string number = scene_number_ + (furniture_.dotted_scene_numbers ? "." : "");
    if (scene_number_.empty()) {
      put(kLeftMargin, text);
    } else if (furniture_.margin_scene_numbers) {
      put(kLeftSceneNumber, number);
      put(kLeftMargin, text);
      put(kRightSceneNumber, number);
    } else {
      put(kLeftMargin, number + " " + text + " " + number);
    }
  }

  void text_line(double column, const std::string& text) {
    put(column, text);
    if (furniture_.revision_asterisks && ++text_lines_ % kAsteriskEvery == 0) {
      put(kAsteriskColumn, "*");
    }
    ++line_;
  }

  void put(double column, std::string text) {
    pages_.back().push_back({column, static_cast<double>(line_), std::move(text)});
  }

  std::size_t room() const { return static_cast<std::size_t>(kFootLine - line_); }

  const PageFurniture& furniture_;
  std::vector<TextPage> pages_;
  int line_ = 0;  // the next line to fill on the current page
  int top_ = 0;   // the first line of the script's text on the current page
  std::string scene_number_;
  int continuation_ = 0;  // pages that the current scene has run onto
  std::string cue_;       // the speaker of the current speech
  std::size_t text_lines_ = 0;
};

}  // namespace

std::string screenplay_as_pdf(const Screenplay& screenplay, const PageFurniture& furniture) {
  return text_pdf(Printer(furniture).print(screenplay));
}

}  // namespace tavrin::samples
