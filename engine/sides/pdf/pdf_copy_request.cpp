/*
 * Turns a request to copy PDF pages into a flat run of named fields and back, and does the same
 * for the PDFs that come back. Nesting is carried by order alone: a stamp or page belongs to the
 * latest copy field, and a struck stretch, header, mark or highlight to the latest page field. The
 * encoder therefore writes each parent before its children, and the decoder adds each child to the
 * last element of its lists, refusing one that has no parent yet.
 */
#include "engine/sides/pdf/pdf_copy_request.h"

#include <array>
#include <optional>

#include "engine/process/field_encoding.h"

namespace tavrin {
namespace {

// A copy: "two-up" or "one-up", its stamp if any, then its pages, each followed by its struck
// stretches and what is drawn over it.
constexpr std::string_view kPdf = "pdf", kCopy = "copy", kStamp = "stamp", kPage = "page",
                           kStruck = "struck", kHeader = "header", kMark = "mark",
                           kHighlight = "highlight", kTwoUp = "two-up", kOneUp = "one-up",
                           kStart = "start", kEnd = "end";

// Free text goes last in a value, after the numbers, so that it may contain blanks itself. An
// empty header writes no field, and its baseline is dropped with it.
void append_drawing(std::string& bytes, const PageDrawing& drawn) {
  if (!drawn.header.empty()) {
    append_field(bytes, kHeader, decimals({drawn.header_baseline}) + ' ' + drawn.header);
  }
  for (const SceneMark& mark : drawn.marks) {
    append_field(bytes, kMark,
                 std::string(mark.start ? kStart : kEnd) + ' ' + decimals({mark.y}) + ' ' +
                     mark.scene_number);
  }
  for (const PageBox& box : drawn.highlights) {
    append_field(bytes, kHighlight, decimals({box.left, box.top, box.right, box.bottom}));
  }
}

// The decimal before the first blank of the value, which then begins after that blank.
double leading_decimal(std::string_view& value) {
  const std::size_t blank = value.find(' ');
  if (blank == std::string_view::npos) {
    malformed_fields();
  }
  std::array<double, 1> number{};
  read_decimals(value.substr(0, blank), number);
  // Removes just the one separating blank, so the text after it keeps its own: "700 DAY 3 of 10"
  // gives 700 and leaves "DAY 3 of 10".
  value.remove_prefix(blank + 1);
  return number[0];
}

// Takes the value apart from the left: "start 72.5 12A" gives a start mark at y 72.5 for scene
// 12A.
SceneMark mark_of(std::string_view value) {
  const std::size_t blank = value.find(' ');
  const std::string_view kind = value.substr(0, blank);
  // Without a blank, kind is the whole value, so a lone "start" would pass as a kind; the test for
  // the blank refuses it.
  if (blank == std::string_view::npos || (kind != kStart && kind != kEnd)) {
    malformed_fields();
  }
  value.remove_prefix(blank + 1);
  const double y = leading_decimal(value);
  return {y, kind == kStart, std::string(value)};
}

}  // namespace

std::string encode_copy_request(std::string_view pdf, const std::vector<PagesToCopy>& copies) {
  std::string bytes;
  append_field(bytes, kPdf, pdf);
  for (const PagesToCopy& copy : copies) {
    append_field(bytes, kCopy, copy.two_up ? kTwoUp : kOneUp);
    if (!copy.stamp.empty()) {
      append_field(bytes, kStamp, copy.stamp);
    }
    for (const PageToCopy& page : copy.pages) {
      // The number stands in front so that the decoder can take it off and give the rest to
      // pdf_page_of().
      append_field(bytes, kPage, std::to_string(page.number) + ' ' + pdf_page_value(page.page));
      for (const PageStretch& stretch : page.struck) {
        append_field(bytes, kStruck, decimals({stretch.top, stretch.bottom}));
      }
      append_drawing(bytes, page.drawn);
    }
  }
  return bytes;
}

CopyRequest decode_copy_request(std::string_view bytes) {
  CopyRequest request;
  // Records that the field was present, not that it had content, so an empty value still counts.
  // If the field is repeated, the last one wins.
  bool has_pdf = false;
  Fields fields(bytes);
  while (const std::optional<Field> field = fields.next()) {
    if (field->name == kPdf) {
      request.pdf = field->value;
      has_pdf = true;
    } else if (field->name == kCopy) {
      if (field->value != kTwoUp && field->value != kOneUp) {
        malformed_fields();
      }
      request.copies.push_back({{}, field->value == kTwoUp});
    } else if (field->name == kStamp) {
      if (request.copies.empty()) {
        malformed_fields();
      }
      request.copies.back().stamp = field->value;
    } else if (field->name == kPage) {
      if (request.copies.empty()) {
        malformed_fields();
      }
      std::string_view value = field->value;
      // Has to run before pdf_page_of(), which reads what this leaves of the value.
      const std::size_t number = leading_whole_number(value);
      request.copies.back().pages.push_back({number, pdf_page_of(value), {}});
    } else if (field->name == kStruck) {
      if (request.copies.empty() || request.copies.back().pages.empty()) {
        malformed_fields();
      }
      std::array<double, 2> stretch{};
      read_decimals(field->value, stretch);
      request.copies.back().pages.back().struck.push_back({stretch[0], stretch[1]});
    } else if (field->name == kHeader || field->name == kMark || field->name == kHighlight) {
      // These three fields share one check, because back() on an empty list of copies or pages is
      // undefined.
      if (request.copies.empty() || request.copies.back().pages.empty()) {
        malformed_fields();
      }
      PageDrawing& drawn = request.copies.back().pages.back().drawn;
      std::string_view value = field->value;
      if (field->name == kHeader) {
        drawn.header_baseline = leading_decimal(value);
        drawn.header = value;
      } else if (field->name == kMark) {
        drawn.marks.push_back(mark_of(value));
      } else {
        std::array<double, 4> box{};
        // The order left, top, right, bottom must match the one in append_drawing(), as the
        // numbers carry no names.
        read_decimals(value, box);
        drawn.highlights.push_back({box[0], box[1], box[2], box[3]});
      }
    }
  }
  // Checked after the loop because the PDF field may stand anywhere among the others.
  if (!has_pdf) {
    malformed_fields();
  }
  return request;
}

std::string encode_copied_pdf(std::string_view pdf) {
  std::string bytes;
  append_field(bytes, kPdf, pdf);
  return bytes;
}

// Copies each PDF out of the bytes, so the result may outlive them. Fields with other names are
// passed over, and the list is empty when no PDF field is met, so a caller that expects a certain
// number must count them.
std::vector<std::string> decode_copied_pdfs(std::string_view bytes) {
  std::vector<std::string> pdfs;
  Fields fields(bytes);
  while (const std::optional<Field> field = fields.next()) {
    if (field->name == kPdf) {
      pdfs.emplace_back(field->value);
    }
  }
  return pdfs;
}

}  // namespace tavrin
