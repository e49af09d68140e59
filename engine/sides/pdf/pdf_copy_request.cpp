#include "engine/sides/pdf/pdf_copy_request.h"

#include <array>
#include <optional>

#include "engine/process/field_encoding.h"

namespace tavrin {
namespace {

// A copy: "two-up" or "one-up", then its pages, each followed by its struck stretches.
constexpr std::string_view kPdf = "pdf", kCopy = "copy", kPage = "page", kStruck = "struck",
                           kTwoUp = "two-up", kOneUp = "one-up";

}  // namespace

std::string encode_copy_request(std::string_view pdf, const std::vector<PagesToCopy>& copies) {
  std::string bytes;
  append_field(bytes, kPdf, pdf);
  for (const PagesToCopy& copy : copies) {
    append_field(bytes, kCopy, copy.two_up ? kTwoUp : kOneUp);
    for (const PageToCopy& page : copy.pages) {
      append_field(bytes, kPage, std::to_string(page.number) + ' ' + pdf_page_value(page.page));
      for (const PageStretch& stretch : page.struck) {
        append_field(bytes, kStruck, decimals({stretch.top, stretch.bottom}));
      }
    }
  }
  return bytes;
}

CopyRequest decode_copy_request(std::string_view bytes) {
  CopyRequest request;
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
    } else if (field->name == kPage) {
      if (request.copies.empty()) {
        malformed_fields();
      }
      std::string_view value = field->value;
      const std::size_t number = leading_whole_number(value);
      request.copies.back().pages.push_back({number, pdf_page_of(value), {}});
    } else if (field->name == kStruck) {
      if (request.copies.empty() || request.copies.back().pages.empty()) {
        malformed_fields();
      }
      std::array<double, 2> stretch{};
      read_decimals(field->value, stretch);
      request.copies.back().pages.back().struck.push_back({stretch[0], stretch[1]});
    }
  }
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
