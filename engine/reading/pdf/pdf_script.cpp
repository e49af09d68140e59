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
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/script/revision_colours.h"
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
// Runs of text that touch or overlap are pieces of one word, as a program that sets a word in
// pieces or kerns its first letter leaves them ("N" "ATHAN").
constexpr double kTouchingGapInColumns = 0.05;
// Two blanks or more set the runs of a line apart: a running header from its page number.
constexpr double kRunGapInColumns = 1.5;
// A line at the top or foot of more than half the pages, and on two at least, is furniture.
constexpr std::size_t kFewestPagesOfRunningLine = 2;
// A page's text area reaches at least to the first and last lines of nearly every page of its
// size: all but this share of them at each end.
constexpr double kTextAreaOutliers = 0.1;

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
  std::size_t revision_asterisks = 0;  // in the right margin beside it
  bool runs_across_pages = false;      // its words but a page number stand there on most pages
};

// Revision asterisks in the margin beside no line of text, where lines were taken out.
struct LoneMark {
  double middle = 0;
  std::size_t asterisks = 0;
};

struct PrintedPage {
  double width = 0, height = 0;
  std::vector<Word> words;
  bool has_hidden_words = false;  // turned or off the page
  PdfPage shown;                  // for the copier of pages
};

// A page's lines as the script's lines are rebuilt from them.
struct ScriptPage {
  double width = 0, height = 0;
  std::vector<Line> lines;
  std::vector<LoneMark> lone_marks;
};

// The script's pages and what the furniture of each tells, kept apart, since a PDF of many pages
// holds both at once.
struct ScriptPages {
  std::vector<ScriptPage> pages;
  std::vector<PageFacts> facts;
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

// A scene number set so close to its heading that the two came out as one word
// ("12Apt1/2INT.", "9.INT.") gets its space back.
void set_scene_number_apart(Word& word) {
  const std::string_view text = word.text;
  if (is_scene_number(text)) {
    return;
  }
  for (std::size_t split = 1; split < text.size(); ++split) {
    if (is_type_word_or_omitted(text.substr(split)) &&
        is_printed_scene_number(text.substr(0, split))) {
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

bool starts_with_digit(std::string_view text) {
  return !text.empty() && text.front() >= '0' && text.front() <= '9';
}

// Whether the word `right` is the rest of the word `left`: they touch or overlap. A scene number
// set against its heading stays a word of its own.
bool goes_on(const Word& left, const Word& right, const Grid& grid) {
  return right.left - left.right <= kTouchingGapInColumns * grid.column_width &&
         (starts_with_digit(right.text) || !is_printed_scene_number(left.text));
}

// The line's words, left to right, with the pieces of a word joined.
void join_pieces(std::vector<Word>& words, const Grid& grid) {
  std::sort(words.begin(), words.end(),
            [](const Word& a, const Word& b) { return a.left < b.left; });
  std::vector<Word> joined;
  for (Word& word : words) {
    if (joined.empty() || !goes_on(joined.back(), word, grid)) {
      joined.push_back(std::move(word));
      continue;
    }
    Word& left = joined.back();
    left.text += word.text;
    left.right = std::max(left.right, word.right);
    left.top = std::min(left.top, word.top);
    left.bottom = std::max(left.bottom, word.bottom);
  }
  words = std::move(joined);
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
    join_pieces(line.words, grid);
    set_scene_number_apart(line.words.front());
    set_extent(line);
  }
  return lines;
}

// ---- Recognising the page furniture

bool is_letters(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

using Texts = std::vector<std::string_view>;

Texts texts_of(const Line& line) {
  Texts texts;
  for (const Word& word : line.words) {
    texts.push_back(word.text);
  }
  return texts;
}

std::string joined(const Texts& texts) {
  std::string text;
  for (const std::string_view word : texts) {
    text += text.empty() ? "" : " ";
    text += word;
  }
  return text;
}

bool is_alone(const Texts& words, std::string_view upper) {
  return words.size() == 1 && equals_caseless(words.front(), upper);
}

bool is_alone(const Line& line, std::string_view upper) {
  return is_alone(texts_of(line), upper);
}

// "23", "23." or, for a page inserted after it, "23A."
bool is_page_label(std::string_view word) {
  if (word.ends_with('.')) {
    word.remove_suffix(1);
  }
  const std::size_t letters = std::min(word.find_first_not_of("0123456789"), word.size());
  return letters > 0 && word.size() - letters <= 2 && is_letters(word.substr(letters));
}

// "23/120", as a browser prints the page of pages: the label before the slash.
std::optional<std::string_view> page_of_pages_label(std::string_view word) {
  const std::size_t slash = word.find('/');
  if (slash == std::string_view::npos || !is_ascii_digits(word.substr(0, slash)) ||
      !is_ascii_digits(word.substr(slash + 1))) {
    return std::nullopt;
  }
  return word.substr(0, slash);
}

// The label of "23.", "Page 23", "Page 23 of 120", "- 23 -" or "23/120": "23".
std::optional<std::string_view> page_number_label(Texts words) {
  std::erase(words, "-");
  if (words.size() == 1) {
    if (const std::optional<std::string_view> label = page_of_pages_label(words.front())) {
      return label;
    }
  }
  std::size_t next = 0;
  if (next < words.size() && equals_one_of_caseless(words[next], {"PAGE", "PG.", "P."})) {
    ++next;
  }
  if (next == words.size() || !is_page_label(words[next])) {
    return std::nullopt;
  }
  std::string_view label = words[next++];
  if (next + 2 == words.size() && equals_caseless(words[next], "OF") &&
      is_ascii_digits(words[next + 1])) {
    next += 2;
  }
  if (next != words.size()) {
    return std::nullopt;
  }
  if (label.ends_with('.')) {
    label.remove_suffix(1);
  }
  return label;
}

bool is_page_number(const Line& line) {
  return page_number_label(texts_of(line)).has_value();
}

// A line's words apart from a page number that stands apart from them at its end or start, and
// that page number's label: "A Legal Mind   77." is "A Legal Mind" on page 77. A line that is a
// page number has no other words.
struct BesidePageNumber {
  Texts rest;
  std::string_view label;  // empty where the line holds no page number
};

BesidePageNumber apart_from_page_number(const Line& line, const Grid& grid) {
  const Texts words = texts_of(line);
  if (const std::optional<std::string_view> label = page_number_label(words)) {
    return {{}, *label};
  }
  std::vector<Texts> runs;
  const Word* before = nullptr;
  for (const Word& word : line.words) {
    if (before == nullptr || word.left - before->right >= kRunGapInColumns * grid.column_width) {
      runs.emplace_back();
    }
    runs.back().push_back(word.text);
    before = &word;
  }
  if (runs.size() < 2) {
    return {words, {}};
  }
  for (const bool at_end : {true, false}) {
    const Texts& run = at_end ? runs.back() : runs.front();
    if (const std::optional<std::string_view> label = page_number_label(run)) {
      return {at_end ? Texts(words.begin(), words.end() - static_cast<std::ptrdiff_t>(run.size()))
                     : Texts(words.begin() + static_cast<std::ptrdiff_t>(run.size()), words.end()),
              *label};
    }
  }
  return {words, {}};
}

// "Blue Rev. (03/04/24)", "PINK REVISIONS 3/4/24", "Shooting Draft", "Goldenrod": a date, a
// word of revision or a colour of revised pages.
bool is_revision_label(const Line& line) {
  return std::any_of(line.words.begin(), line.words.end(), [](const Word& word) {
    return is_date(word.text) || colour_of_word(word.text) || is_revision_word(word.text);
  });
}

bool is_in_top_margin(const Line& line) {
  return line.middle < kMarginDepth;
}

bool is_in_bottom_margin(const Line& line, const ScriptPage& page) {
  return line.middle > page.height - kMarginDepth;
}

bool is_in_margin(const Line& line, const ScriptPage& page) {
  return is_in_top_margin(line) || is_in_bottom_margin(line, page);
}

bool is_revision_asterisk(const Word& word, const ScriptPage& page) {
  return word.left > page.width - kRightMarginWidth &&
         word.text.find_first_not_of('*') == std::string::npos;
}

// "CONTINUED:", "CONTINUED: (2)", "12 CONTINUED: 12", "12 CONTINUED: (2) 12", "9. CONTINUED: 9."
// as Final Draft 11 prints it; "12 CONTINUED: 12." holds a page number on the right.
bool is_continued_head(const Texts& words) {
  std::size_t first = 0, last = words.size();
  if (first < last && is_printed_scene_number(words[first])) {
    ++first;
  }
  const bool copy = first == 1 && words.back() == words.front();
  if (last > first + 1 && (copy || is_scene_number(words[last - 1]))) {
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

bool is_continued_foot(const Texts& words) {
  return is_alone(words, "(CONTINUED)");
}

// The label of the page number that shares a CONTINUED line ("2 CONTINUED:    2."): empty where
// it has none, and nothing where the line is no such line.
std::optional<std::string_view> continued_line_label(const Line& line, const Grid& grid,
                                                     bool (*is_continued)(const Texts&)) {
  if (is_continued(texts_of(line))) {
    return std::string_view();
  }
  const BesidePageNumber apart = apart_from_page_number(line, grid);
  if (!apart.label.empty() && is_continued(apart.rest)) {
    return apart.label;
  }
  return std::nullopt;
}

// "MARA (CONT'D)", also with a typographic apostrophe or another spelling of the mark.
bool is_repeated_cue(const Line& line) {
  return std::any_of(line.words.begin(), line.words.end(), [](const Word& word) {
    return equals_one_of_caseless(trimmed(word.text, "().,;"),
                                  {"CONT'D", "CONT\u2019D", "CONTD", "CONT", "CONTINUING"});
  });
}

// Lines that go as page furniture of their own shape, whatever stands on the other pages.
bool is_page_mark(const Line& line, const Grid& grid) {
  return is_page_number(line) || is_revision_label(line) || is_repeated_cue(line) ||
         is_alone(line, "(MORE)") || continued_line_label(line, grid, is_continued_head) ||
         continued_line_label(line, grid, is_continued_foot);
}

// ---- Lines that stand at the same place on most pages

// A line in a margin, to be compared with the lines of the other pages: its words but its page
// numbers, and its distance from the edge of the page beside it.
struct MarginLine {
  std::string words;
  bool at_top = false;
  double distance = 0;
  std::size_t page = 0;
  Line* line = nullptr;

  bool operator<(const MarginLine& other) const {
    return std::tie(at_top, words, distance) < std::tie(other.at_top, other.words, other.distance);
  }
};

MarginLine margin_line(Line& line, const ScriptPage& page, std::size_t index) {
  std::string words;
  for (const Word& word : line.words) {
    if (!is_page_label(word.text) && !page_of_pages_label(word.text)) {
      words += words.empty() ? "" : " ";
      words += word.text;
    }
  }
  const bool at_top = is_in_top_margin(line);
  return {std::move(words), at_top, at_top ? line.middle : page.height - line.middle, index, &line};
}

// Marks the running headers and footers: lines in a margin that stand, but for their page
// numbers, at the same place on more than half of the pages ("BIG FISH - FINAL   68.", "(Printed
// with an unregistered version of Fade In)"), within half a line.
void mark_running_lines(std::vector<ScriptPage>& pages, const Grid& grid) {
  std::vector<MarginLine> margin_lines;
  for (std::size_t index = 0; index < pages.size(); ++index) {
    for (Line& line : pages[index].lines) {
      if (is_in_margin(line, pages[index]) && !is_page_mark(line, grid)) {
        margin_lines.push_back(margin_line(line, pages[index], index));
      }
    }
  }
  std::sort(margin_lines.begin(), margin_lines.end());
  for (auto begin = margin_lines.begin(); begin != margin_lines.end();) {
    auto end = begin + 1;
    while (end != margin_lines.end() && end->at_top == begin->at_top &&
           end->words == begin->words &&
           end->distance - (end - 1)->distance <= grid.line_height() / 2) {
      ++end;
    }
    std::vector<std::size_t> on_pages;
    for (auto same = begin; same != end; ++same) {
      on_pages.push_back(same->page);
    }
    std::sort(on_pages.begin(), on_pages.end());
    const auto page_count =
        static_cast<std::size_t>(std::unique(on_pages.begin(), on_pages.end()) - on_pages.begin());
    if (page_count >= kFewestPagesOfRunningLine && 2 * page_count > pages.size()) {
      for (auto same = begin; same != end; ++same) {
        same->line->runs_across_pages = true;
      }
    }
    begin = end;
  }
}

// ---- Removing the page furniture, keeping what it tells

// A page's label is taken from the first line that prints it.
void take_label(PageFacts& facts, std::string_view label) {
  if (facts.label.empty()) {
    facts.label = label;
  }
}

// Takes the revision asterisks out of the page's lines: a line keeps their count, and those
// beside no text stand alone.
void take_out_asterisks(ScriptPage& page) {
  for (Line& line : page.lines) {
    std::erase_if(line.words, [&](const Word& word) {
      if (!is_revision_asterisk(word, page)) {
        return false;
      }
      line.revision_asterisks += word.text.size();
      return true;
    });
    if (line.words.empty()) {
      page.lone_marks.push_back({line.middle, line.revision_asterisks});
    }
  }
  std::erase_if(page.lines, [](const Line& line) { return line.words.empty(); });
}

// Removes the page numbers, revision labels, running headers and footers of the margins, taking
// the page's label, revision label and colour from them: a page number of its own first, then
// one beside other furniture.
void remove_margin_furniture(ScriptPage& page, PageFacts& facts, const Grid& grid) {
  const auto is_furniture = [&](const Line& line) {
    return is_in_margin(line, page) &&
           (is_page_number(line) || is_revision_label(line) || line.runs_across_pages);
  };
  for (const Line& line : page.lines) {
    if (is_in_margin(line, page) && is_page_number(line)) {
      take_label(facts, apart_from_page_number(line, grid).label);
    }
  }
  for (const Line& line : page.lines) {
    if (!is_furniture(line)) {
      continue;
    }
    const BesidePageNumber apart = apart_from_page_number(line, grid);
    take_label(facts, apart.label);
    if (facts.revision_label.empty() && is_revision_label(line)) {
      facts.revision_label = joined(apart.rest);
      facts.revision_colour = revision_colour_in(apart.rest);
    }
  }
  std::erase_if(page.lines, is_furniture);
}

// Removes "(CONTINUED)" and "(MORE)" from the foot of the page, below which only margin text may
// stand; returns whether a speech goes on on the next page.
bool remove_foot(ScriptPage& page, PageFacts& facts, const Grid& grid) {
  std::vector<Line>& lines = page.lines;
  auto end = lines.end();
  while (end != lines.begin() && is_in_bottom_margin(*(end - 1), page) &&
         !continued_line_label(*(end - 1), grid, is_continued_foot) &&
         !is_alone(*(end - 1), "(MORE)")) {
    --end;
  }
  bool speech_goes_on = false;
  while (end != lines.begin()) {
    const Line& last = *(end - 1);
    const std::optional<std::string_view> label =
        continued_line_label(last, grid, is_continued_foot);
    const bool more = is_alone(last, "(MORE)");
    if (!label && !more) {
      break;
    }
    take_label(facts, label.value_or(""));
    speech_goes_on = speech_goes_on || more;
    end = lines.erase(end - 1);
  }
  return speech_goes_on;
}

// Removes "CONTINUED:" from the head of the page, below margin text if any, and, where a speech
// goes on from the page before, its repeated cue, so that the speech reads as one.
void remove_head(ScriptPage& page, PageFacts& facts, bool speech_goes_on, const Grid& grid) {
  std::vector<Line>& lines = page.lines;
  auto first = lines.begin();
  while (first != lines.end() && is_in_top_margin(*first) &&
         !continued_line_label(*first, grid, is_continued_head)) {
    ++first;
  }
  if (first != lines.end()) {
    if (const std::optional<std::string_view> label =
            continued_line_label(*first, grid, is_continued_head)) {
      take_label(facts, *label);
      first = lines.erase(first);
    }
  }
  if (speech_goes_on && first != lines.end() && is_repeated_cue(*first)) {
    lines.erase(first);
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

// The value below which the share `fraction` of the values lie.
double quantile(std::vector<double> values, double fraction) {
  const auto at = values.begin() +
                  static_cast<std::ptrdiff_t>(fraction * static_cast<double>(values.size() - 1));
  std::nth_element(values.begin(), at, values.end());
  return *at;
}

// The text area of a standard screenplay page: from an inch below its top to an inch above its
// foot.
PageStretch standard_text_area(double height) {
  return height > 2 * kInch ? PageStretch{kInch, height - kInch} : PageStretch{0, height};
}

// Each page's text area: the standard one of its height, widened to where nearly every page of
// its height prints its first and last lines (so that a title page, a short page or a line set
// off the grid does not count, and a script of short pages measures them against a full page),
// and to the page's own lines.
void set_text_areas(const std::vector<ScriptPage>& pages, std::vector<PageFacts>& facts) {
  std::map<long, std::pair<std::vector<double>, std::vector<double>>> extents_by_height;
  for (const ScriptPage& page : pages) {
    if (!page.lines.empty()) {
      auto& [tops, bottoms] = extents_by_height[std::lround(page.height)];
      tops.push_back(page.lines.front().top);
      bottoms.push_back(page.lines.back().bottom);
    }
  }
  std::map<long, Extent> printed;
  for (const auto& [height, extents] : extents_by_height) {
    printed[height] = {quantile(extents.first, kTextAreaOutliers),
                       quantile(extents.second, 1 - kTextAreaOutliers)};
  }
  for (std::size_t index = 0; index < pages.size(); ++index) {
    const ScriptPage& page = pages[index];
    PageStretch& area = facts[index].text_area;
    area = standard_text_area(page.height);
    std::vector<Extent> reaches;
    if (const auto found = printed.find(std::lround(page.height)); found != printed.end()) {
      reaches.push_back(found->second);
    }
    if (!page.lines.empty()) {
      reaches.push_back({page.lines.front().top, page.lines.back().bottom});
    }
    for (const Extent& extent : reaches) {
      area.top = std::min(area.top, extent.top);
      area.bottom = std::max(area.bottom, extent.bottom);
    }
  }
}

// The printed pages' lines, their revision asterisks taken out.
std::vector<ScriptPage> page_lines(std::vector<PrintedPage> printed, const Grid& grid) {
  std::vector<ScriptPage> pages;
  for (PrintedPage& page : printed) {
    pages.push_back({page.width, page.height, lines_of(std::move(page.words), grid), {}});
    take_out_asterisks(pages.back());
  }
  return pages;
}

// The script's pages: their lines without the page furniture, and what the furniture tells.
ScriptPages script_pages(std::vector<PrintedPage> printed, const Grid& grid) {
  std::vector<ScriptPage> pages = page_lines(std::move(printed), grid);
  mark_running_lines(pages, grid);
  std::vector<PageFacts> facts(pages.size());
  bool speech_goes_on = false;
  double left_before = NAN;
  for (std::size_t index = 0; index < pages.size(); ++index) {
    ScriptPage& page = pages[index];
    remove_margin_furniture(page, facts[index], grid);
    const Extent text_extent = extent_of(page.lines);
    const bool next_speech_goes_on = remove_foot(page, facts[index], grid);
    remove_head(page, facts[index], speech_goes_on, grid);
    if (!page.lines.empty()) {
      separate_paragraph(page.lines.front(), speech_goes_on, left_before, grid);
      left_before = page.lines.back().words.front().left;
    }
    speech_goes_on = next_speech_goes_on;
    take_over_extent(page.lines, text_extent);
  }
  set_text_areas(pages, facts);
  return {std::move(pages), std::move(facts)};
}

// ---- Writing the text

// Whole steps in the distance, at most `most`.
std::size_t steps(double distance, double step, std::size_t most) {
  const double count = std::round(distance / step);
  return count > 0 ? static_cast<std::size_t>(std::min(count, static_cast<double>(most))) : 0;
}

double left_edge(const std::vector<ScriptPage>& pages) {
  double left = INFINITY;
  for (const ScriptPage& page : pages) {
    for (const Line& line : page.lines) {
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

// The revision marks of a page's lines, in the text from `first_line` on, whose middles on the
// page are `middles`: a line's own, and each lone mark on the line nearest to it. A line that
// takes two keeps the larger.
std::vector<RevisionMark> marks_of(const ScriptPage& page, std::size_t first_line,
                                   const std::vector<double>& middles,
                                   const std::vector<std::size_t>& line_numbers) {
  std::vector<RevisionMark> marks;
  for (std::size_t index = 0; index < page.lines.size(); ++index) {
    if (page.lines[index].revision_asterisks > 0) {
      marks.push_back({line_numbers[index], page.lines[index].revision_asterisks});
    }
  }
  for (const LoneMark& lone : page.lone_marks) {
    if (middles.empty()) {
      break;
    }
    const auto below = std::lower_bound(middles.begin(), middles.end(), lone.middle);
    const auto nearest =
        below == middles.begin() ||
                (below != middles.end() && *below - lone.middle < lone.middle - *(below - 1))
            ? below
            : below - 1;
    marks.push_back(
        {first_line + static_cast<std::size_t>(nearest - middles.begin()), lone.asterisks});
  }
  std::sort(marks.begin(), marks.end(), [](const RevisionMark& a, const RevisionMark& b) {
    return a.line < b.line || (a.line == b.line && a.asterisks > b.asterisks);
  });
  marks.erase(
      std::unique(marks.begin(), marks.end(),
                  [](const RevisionMark& a, const RevisionMark& b) { return a.line == b.line; }),
      marks.end());
  return marks;
}

// Where the page's words stand, its furniture included; nothing for a page without words.
PageStretch ink_of(const PrintedPage& page) {
  if (page.words.empty()) {
    return {};
  }
  PageStretch ink{INFINITY, -INFINITY};
  for (const Word& word : page.words) {
    ink = {std::min(ink.top, word.top), std::max(ink.bottom, word.bottom)};
  }
  return ink;
}

// A page break adds nothing to the text. Blank lines stand, without height, at the foot of the
// line above them, also where that line is on the page before.
ScriptText text_of(const std::vector<ScriptPage>& pages, const Grid& grid) {
  const double left = left_edge(pages);
  ScriptText text;
  LinePosition above;
  for (std::size_t page = 0; page < pages.size(); ++page) {
    const Line* before = nullptr;
    // The page's text lines, from its first line on, by where they stand on the page.
    std::vector<double> middles;
    std::vector<std::size_t> line_numbers;
    std::size_t first_line = 0;
    for (const Line& line : pages[page].lines) {
      const std::size_t blanks =
          before != nullptr ? blank_lines_between(*before, line, grid) : line.blank_lines_above;
      text.text.append(blanks, '\n');
      text.line_positions.insert(text.line_positions.end(), blanks,
                                 {above.page, above.bottom, above.bottom});
      for (std::size_t blank = 1; before != nullptr && blank <= blanks; ++blank) {
        middles.push_back(before->middle + static_cast<double>(blank) * grid.line_height());
      }
      if (before == nullptr) {
        first_line = text.line_positions.size();
      }
      append_line(text.text, line, left, grid);
      above = {page, line.top, line.bottom};
      line_numbers.push_back(text.line_positions.size());
      middles.push_back(line.middle);
      text.line_positions.push_back(above);
      before = &line;
    }
    const std::vector<RevisionMark> marks =
        marks_of(pages[page], first_line, middles, line_numbers);
    text.revision_marks.insert(text.revision_marks.end(), marks.begin(), marks.end());
  }
  return text;
}

}  // namespace

ScriptText pdf_script_text(std::string_view bytes, const fs::path& script) {
  const std::unique_ptr<PDFDoc> document = open_document(bytes, script);
  std::vector<PrintedPage> pages = read_pages(*document, script);
  const Grid grid = grid_of(pages);
  std::vector<PdfPage> shown;
  std::vector<PageStretch> ink;
  for (const PrintedPage& page : pages) {
    shown.push_back(page.shown);
    ink.push_back(ink_of(page));
  }
  ScriptPages rebuilt = script_pages(std::move(pages), grid);
  ScriptText text = text_of(rebuilt.pages, grid);
  text.page_facts = std::move(rebuilt.facts);
  text.pdf_pages = std::move(shown);
  text.page_ink = std::move(ink);
  text.grid = {left_edge(rebuilt.pages), grid.column_width};
  return text;
}

}  // namespace tavrin
