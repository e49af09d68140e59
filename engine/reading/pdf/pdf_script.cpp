#include "engine/reading/pdf/pdf_script.h"

#include <Error.h>
#include <GlobalParams.h>
#include <PDFDoc.h>
#include <Page.h>
#include <Stream.h>
#include <TextOutputDev.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/script/scene_number_grammar.h"
#include "engine/script/type_words.h"
#include "engine/text/ascii_text.h"
#include "engine/text/unicode_text.h"
#include "tavrin/engine_error.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;

constexpr double kInch = 72;  // points
// Page numbers and revision labels stand in the top and bottom margins, nearer to the edge of
// the page than the script's first and last lines ...
constexpr double kMarginDepth = 0.8 * kInch;
// ... and revision asterisks in the right margin, beyond the end of the script's lines.
constexpr double kRightMarginWidth = 1.0 * kInch;
// Scripts are set ten characters and six lines to the inch.
constexpr double kLineHeightInColumns = 10.0 / 6.0;
// Bounds of the grid, so that the text stays a small multiple of the words whatever the sizes and
// distances on the page: no column narrower than a point (a script's is seven), and no more blanks
// between two words or empty lines between two lines than the widest and longest page holds.
constexpr double kMinColumnWidth = 1.0;
constexpr std::size_t kMaxBlanks = 120;
constexpr std::size_t kMaxEmptyLines = 60;

struct Word {
  std::string text;
  double left = 0, right = 0, middle = 0;  // points from the page's left edge and top
  double top = 0, bottom = 0;
};

struct Line {
  double middle = 0;
  std::vector<Word> words;            // left to right
  std::size_t blank_lines_above = 0;  // on a page's first line, after the page before
  double top = 0, bottom = 0;
};

struct PrintedPage {
  double width = 0, height = 0;
  std::vector<Word> words;
  bool has_hidden_words = false;  // turned or off the page
  PdfPage shown;                  // for the copier of pages
};

struct Grid {
  double column_width = 0;
  double line_height() const { return column_width * kLineHeightInColumns; }
};

[[noreturn]] void fail(const fs::path& script, const char* reason) {
  throw EngineError(script, reason);
}

// ---- Reading the words

void ignore_message(ErrorCategory, Goffset, const char*) {}

// The document over the bytes, which must outlive it. Poppler reads the pages' objects as they
// are asked for, from one cross-reference table for the whole document.
std::unique_ptr<PDFDoc> open_document(std::string_view bytes, const fs::path& script) {
  if (!globalParams) {
    globalParams = std::make_unique<GlobalParams>();
    globalParams->setTextEncoding("UTF-8");
    // Poppler reports what it finds wrong on the console unless told otherwise.
    setErrorCallback(ignore_message);
  }
  auto document = std::make_unique<PDFDoc>(
      new MemStream(bytes.data(), 0, static_cast<Goffset>(bytes.size()), Object(objNull)));
  if (!document->isOk()) {
    fail(script, document->getErrorCode() == errEncrypted
                     ? "is protected by a password: export it again without a password from the "
                       "program that made it, then open that copy"
                     : "is damaged or not a PDF");
  }
  return document;
}

// A word's text with what cannot stand in a line of text (bytes that are no UTF-8, control
// characters such as NUL or a line break) replaced by U+FFFD.
std::string printable(const GooString& text) {
  std::string printable;
  for (const char c : unicode::with_invalid_utf8_replaced(text.toStr())) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
      printable += "\xEF\xBF\xBD";
    } else {
      printable += c;
    }
  }
  return printable;
}

// The page's words, but for those that nobody sees: words outside the page and words turned,
// since a script's text runs from left to right and anything turned is a stamp or a watermark.
PrintedPage printed_page(PDFDoc& document, Page& page, int number, TextOutputDev& output) {
  // The text of a page is laid out in the orientation in which the page is shown, its crop box,
  // which poppler has clipped to the media box.
  const PDFRectangle& box = *page.getCropBox();
  const int rotation = (page.getRotate() % 360 + 360) % 360;
  const bool turned = rotation % 180 != 0;
  const double crop_width = box.x2 - box.x1, crop_height = box.y2 - box.y1;
  PrintedPage printed{
      turned ? crop_height : crop_width,
      turned ? crop_width : crop_height,
      {},
      false,
      {page.getRef().num, page.getRef().gen, box.x1, box.y1, box.x2, box.y2, rotation, 0}};
  document.displayPage(&output, number, 72, 72, 0, false, false, false);
  const std::unique_ptr<TextWordList> words = output.makeWordList();
  for (int index = 0; words && index < words->getLength(); ++index) {
    const TextWord* word = words->get(index);
    double left = 0, top = 0, right = 0, bottom = 0;
    word->getBBox(&left, &top, &right, &bottom);
    const double centre = (left + right) / 2;
    const double middle = (top + bottom) / 2;
    if (word->getRotation() != 0 || !std::isfinite(centre) || !std::isfinite(middle) ||
        !std::isfinite(right - left) || centre < 0 || centre > printed.width || middle < 0 ||
        middle > printed.height) {
      printed.has_hidden_words = true;
      continue;
    }
    const std::unique_ptr<GooString> text(word->getText());
    if (text && text->getLength() > 0) {
      printed.words.push_back({printable(*text), left, right, middle, top, bottom});
    }
  }
  printed.shown.words = printed.words.size();
  return printed;
}

std::vector<PrintedPage> read_pages(PDFDoc& document, const fs::path& script) {
  const int count = document.getNumPages();
  if (count <= 0) {
    fail(script, "has no pages");
  }
  TextOutputDev output(nullptr, false, 0, false, false);
  std::vector<PrintedPage> pages;
  for (int number = 1; number <= count; ++number) {
    Page* page = document.getPage(number);
    if (page == nullptr) {
      fail(script, "is damaged or not a PDF");
    }
    pages.push_back(printed_page(document, *page, number, output));
  }
  if (std::all_of(pages.begin(), pages.end(),
                  [](const PrintedPage& page) { return page.words.empty(); })) {
    fail(script, std::any_of(pages.begin(), pages.end(),
                             [](const PrintedPage& page) { return page.has_hidden_words; })
                     ? "has no upright text on its pages: its text is turned or off the page"
                     : "has no text to read: it may be a scanned script");
  }
  return pages;
}

// In a monospaced face every word is as wide as its characters; the median keeps a title set
// larger from counting.
Grid grid_of(const std::vector<PrintedPage>& pages) {
  std::vector<double> widths;
  for (const PrintedPage& page : pages) {
    for (const Word& word : page.words) {
      widths.push_back((word.right - word.left) /
                       static_cast<double>(unicode::code_point_count(word.text)));
    }
  }
  const auto median = widths.begin() + static_cast<std::ptrdiff_t>(widths.size() / 2);
  std::nth_element(widths.begin(), median, widths.end());
  return {std::max(*median, kMinColumnWidth)};
}

// ---- Rebuilding the lines

bool equals_one_of_caseless(std::string_view text, std::initializer_list<std::string_view> uppers) {
  return std::any_of(uppers.begin(), uppers.end(),
                     [&](std::string_view upper) { return equals_caseless(text, upper); });
}

// A scene number set so close to its heading that the two came out as one word
// ("12Apt1/2INT.") gets its space back.
void set_scene_number_apart(Word& word) {
  const std::string_view text = word.text;
  if (is_scene_number(text)) {
    return;
  }
  for (std::size_t split = 1; split < text.size(); ++split) {
    if (is_type_word_or_omitted(text.substr(split)) && is_scene_number(text.substr(0, split))) {
      word.text.insert(split, 1, ' ');
      return;
    }
  }
}

void set_extent(Line& line) {
  line.top = INFINITY;
  line.bottom = -INFINITY;
  for (const Word& word : line.words) {
    line.top = std::min(line.top, word.top);
    line.bottom = std::max(line.bottom, word.bottom);
  }
}

// The words in lines, top to bottom: words whose middles lie within half a line of a line's
// first word stand on that line.
std::vector<Line> lines_of(std::vector<Word> words, const Grid& grid) {
  std::sort(words.begin(), words.end(),
            [](const Word& a, const Word& b) { return a.middle < b.middle; });
  std::vector<Line> lines;
  for (Word& word : words) {
    if (lines.empty() || word.middle - lines.back().middle > grid.line_height() / 2) {
      lines.push_back({word.middle, {}});
    }
    lines.back().words.push_back(std::move(word));
  }
  for (Line& line : lines) {
    std::sort(line.words.begin(), line.words.end(),
              [](const Word& a, const Word& b) { return a.left < b.left; });
    set_scene_number_apart(line.words.front());
    set_extent(line);
  }
  return lines;
}

// ---- Recognising the page furniture

std::string_view trimmed(std::string_view word, std::string_view marks) {
  const std::size_t begin = word.find_first_not_of(marks);
  return begin == std::string_view::npos
             ? std::string_view()
             : word.substr(begin, word.find_last_not_of(marks) + 1 - begin);
}

bool is_letters(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

std::vector<std::string_view> texts_of(const Line& line) {
  std::vector<std::string_view> texts;
  for (const Word& word : line.words) {
    texts.push_back(word.text);
  }
  return texts;
}

bool is_alone(const Line& line, std::string_view upper) {
  return line.words.size() == 1 && equals_caseless(line.words.front().text, upper);
}

// "23", "23." or, for a page inserted after it, "23A."
bool is_page_label(std::string_view word) {
  if (word.ends_with('.')) {
    word.remove_suffix(1);
  }
  const std::size_t letters = std::min(word.find_first_not_of("0123456789"), word.size());
  return letters > 0 && word.size() - letters <= 2 && is_letters(word.substr(letters));
}

// "23.", "Page 23", "Page 23 of 120", "- 23 -"
bool is_page_number(const Line& line) {
  std::vector<std::string_view> words = texts_of(line);
  std::erase(words, "-");
  std::size_t next = 0;
  if (next < words.size() && equals_one_of_caseless(words[next], {"PAGE", "PG.", "P."})) {
    ++next;
  }
  if (next == words.size() || !is_page_label(words[next++])) {
    return false;
  }
  if (next + 2 == words.size() && equals_caseless(words[next], "OF") &&
      is_ascii_digits(words[next + 1])) {
    next += 2;
  }
  return next == words.size();
}

// "03/04/24", "3.4.2024", "2024-03-04", possibly in brackets.
bool is_date(std::string_view word) {
  word = trimmed(word, "()[],");
  const std::size_t first = word.find_first_not_of("0123456789");
  if (first == std::string_view::npos ||
      std::string_view("/.-").find(word[first]) == std::string_view::npos) {
    return false;
  }
  std::vector<std::size_t> lengths;
  for (std::size_t begin = 0; begin <= word.size();) {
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
  return lengths.size() == 3 &&
         ((within(lengths[0], 1, 2) && within(lengths[1], 1, 2) &&
           (lengths[2] == 2 || lengths[2] == 4)) ||
          (lengths[0] == 4 && within(lengths[1], 1, 2) && within(lengths[2], 1, 2)));
}

// "Blue Rev. (03/04/24)", "PINK REVISIONS 3/4/24", "Shooting Draft", "Goldenrod": a date, a
// word of revision or a colour of revised pages.
bool is_revision_label(const Line& line) {
  return std::any_of(line.words.begin(), line.words.end(), [](const Word& word) {
    return is_date(word.text) ||
           equals_one_of_caseless(
               trimmed(word.text, "().,:-"),
               {"REV", "REVISED", "REVISION", "REVISIONS", "DRAFT", "WHITE", "BLUE", "PINK",
                "YELLOW", "GREEN", "GOLDENROD", "BUFF", "SALMON", "CHERRY", "TAN", "GRAY", "GREY"});
  });
}

bool is_in_top_or_bottom_margin(const Line& line, const PrintedPage& page) {
  return line.middle < kMarginDepth || line.middle > page.height - kMarginDepth;
}

bool is_revision_asterisk(const Word& word, const PrintedPage& page) {
  return word.left > page.width - kRightMarginWidth &&
         word.text.find_first_not_of('*') == std::string::npos;
}

// "CONTINUED:", "CONTINUED: (2)", "12 CONTINUED: 12", "12 CONTINUED: (2) 12"
bool is_continued_head(const Line& line) {
  const std::vector<std::string_view> words = texts_of(line);
  std::size_t first = 0, last = words.size();
  if (first < last && is_scene_number(words[first])) {
    ++first;
  }
  if (last > first + 1 && is_scene_number(words[last - 1])) {
    --last;
  }
  if (first == last || !equals_caseless(trimmed(words[first], "():"), "CONTINUED")) {
    return false;
  }
  const auto is_count = [](std::string_view word) {
    return word.starts_with('(') && word.ends_with(')') && is_ascii_digits(trimmed(word, "()"));
  };
  return first + 1 == last || (first + 2 == last && is_count(words[first + 1]));
}

// "MARA (CONT'D)", also with a typographic apostrophe or another spelling of the mark.
bool is_repeated_cue(const Line& line) {
  return std::any_of(line.words.begin(), line.words.end(), [](const Word& word) {
    return equals_one_of_caseless(trimmed(word.text, "().,;"),
                                  {"CONT'D", "CONT\u2019D", "CONTD", "CONT", "CONTINUING"});
  });
}

// ---- Removing the page furniture

void remove_margin_furniture(std::vector<Line>& lines, const PrintedPage& page) {
  std::erase_if(lines, [&](const Line& line) {
    return is_in_top_or_bottom_margin(line, page) &&
           (is_page_number(line) || is_revision_label(line));
  });
  for (Line& line : lines) {
    std::erase_if(line.words, [&](const Word& word) { return is_revision_asterisk(word, page); });
  }
  std::erase_if(lines, [](const Line& line) { return line.words.empty(); });
}

// Removes "(CONTINUED)" and "(MORE)" from the foot of the page; returns whether a speech goes on
// on the next page.
bool remove_foot(std::vector<Line>& lines) {
  bool speech_goes_on = false;
  while (!lines.empty() &&
         (is_alone(lines.back(), "(CONTINUED)") || is_alone(lines.back(), "(MORE)"))) {
    speech_goes_on = speech_goes_on || is_alone(lines.back(), "(MORE)");
    lines.pop_back();
  }
  return speech_goes_on;
}

// Removes "CONTINUED:" from the head of the page and, where a speech goes on from the page
// before, its repeated cue, so that the speech reads as one.
void remove_head(std::vector<Line>& lines, bool speech_goes_on) {
  if (!lines.empty() && is_continued_head(lines.front())) {
    lines.erase(lines.begin());
  }
  if (speech_goes_on && !lines.empty() && is_repeated_cue(lines.front())) {
    lines.erase(lines.begin());
  }
}

// A paragraph goes on across a page break only at the indentation of the last line of the page
// before (`left_before`). A page's first line at another one (a cue after action) begins a new
// paragraph, one blank line below the one before, as on a page; the blank lines at the head of
// the page are the margin's, and those under a CONTINUED: line went with it.
void separate_paragraph(Line& first, bool speech_goes_on, double left_before, const Grid& grid) {
  if (!speech_goes_on &&
      std::abs(first.words.front().left - left_before) >= grid.column_width / 2) {
    first.blank_lines_above = 1;
  }
}

struct Extent {
  double top = 0, bottom = 0;
};

Extent extent_of(const std::vector<Line>& lines) {
  return lines.empty() ? Extent() : Extent{lines.front().top, lines.back().bottom};
}

// The CONTINUED lines and the repeated cue at the head of a page, and (MORE) and (CONTINUED) at
// its foot, belong to the scene whose lines they stand next to: its first and last remaining
// lines reach over them.
void take_over_extent(std::vector<Line>& lines, const Extent& before_removal) {
  if (!lines.empty()) {
    lines.front().top = std::min(lines.front().top, before_removal.top);
    lines.back().bottom = std::max(lines.back().bottom, before_removal.bottom);
  }
}

// The script's lines, page after page, without the page furniture.
std::vector<std::vector<Line>> script_lines(std::vector<PrintedPage> pages, const Grid& grid) {
  std::vector<std::vector<Line>> script;
  bool speech_goes_on = false;
  double left_before = NAN;
  for (PrintedPage& page : pages) {
    std::vector<Line> lines = lines_of(std::move(page.words), grid);
    remove_margin_furniture(lines, page);
    const Extent text_extent = extent_of(lines);
    const bool next_speech_goes_on = remove_foot(lines);
    remove_head(lines, speech_goes_on);
    if (!lines.empty()) {
      separate_paragraph(lines.front(), speech_goes_on, left_before, grid);
      left_before = lines.back().words.front().left;
    }
    speech_goes_on = next_speech_goes_on;
    take_over_extent(lines, text_extent);
    script.push_back(std::move(lines));
  }
  return script;
}

// ---- Writing the text

// Whole steps in the distance, at most `most`.
std::size_t steps(double distance, double step, std::size_t most) {
  const double count = std::round(distance / step);
  return count > 0 ? static_cast<std::size_t>(std::min(count, static_cast<double>(most))) : 0;
}

double left_edge(const std::vector<std::vector<Line>>& script) {
  double left = INFINITY;
  for (const std::vector<Line>& page : script) {
    for (const Line& line : page) {
      left = std::min(left, line.words.front().left);
    }
  }
  return left;
}

// Horizontal distances become spaces on the grid. Two words stand at least a space apart, also
// where a long scene number runs into its heading.
void append_line(std::string& text, const Line& line, double left, const Grid& grid) {
  const Word* before = nullptr;
  for (const Word& word : line.words) {
    text.append(before == nullptr ? steps(word.left - left, grid.column_width, kMaxBlanks)
                                  : std::max<std::size_t>(1, steps(word.left - before->right,
                                                                   grid.column_width, kMaxBlanks)),
                ' ');
    text += word.text;
    before = &word;
  }
  text += '\n';
}

// Vertical distances on a page become blank lines on the grid.
std::size_t blank_lines_between(const Line& above, const Line& below, const Grid& grid) {
  const std::size_t lines_down =
      steps(below.middle - above.middle, grid.line_height(), kMaxEmptyLines + 1);
  return lines_down > 1 ? lines_down - 1 : 0;
}

// A page break adds nothing to the text. Blank lines stand, without height, at the foot of the
// line above them, also where that line is on the page before.
ScriptText text_of(const std::vector<std::vector<Line>>& script, const Grid& grid) {
  const double left = left_edge(script);
  ScriptText text;
  LinePosition above;
  for (std::size_t page = 0; page < script.size(); ++page) {
    const Line* before = nullptr;
    for (const Line& line : script[page]) {
      const std::size_t blanks =
          before != nullptr ? blank_lines_between(*before, line, grid) : line.blank_lines_above;
      text.text.append(blanks, '\n');
      text.line_positions.insert(text.line_positions.end(), blanks,
                                 {above.page, above.bottom, above.bottom});
      append_line(text.text, line, left, grid);
      above = {page, line.top, line.bottom};
      text.line_positions.push_back(above);
      before = &line;
    }
  }
  return text;
}

}  // namespace

ScriptText pdf_script_text(std::string_view bytes, const fs::path& script) {
  const std::unique_ptr<PDFDoc> document = open_document(bytes, script);
  std::vector<PrintedPage> pages = read_pages(*document, script);
  const Grid grid = grid_of(pages);
  std::vector<PdfPage> shown;
  for (const PrintedPage& page : pages) {
    shown.push_back(page.shown);
  }
  ScriptText text = text_of(script_lines(std::move(pages), grid), grid);
  text.pdf_pages = std::move(shown);
  return text;
}

}  // namespace tavrin
