#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/sides/pdf/pdf_page_copier.h"

namespace tavrin {

// What a program asks of tavrin-pdf-copier, and its answer, as fields (field_encoding.h).

std::string encode_copy_request(std::string_view pdf, const std::vector<PagesToCopy>& copies);

struct CopyRequest {
  std::string_view pdf;  // into the bytes decoded
  std::vector<PagesToCopy> copies;
};

// Throws std::invalid_argument when the bytes are no request.
CopyRequest decode_copy_request(std::string_view bytes);

// One PDF copied, as a field of the answer; the answer is these fields in order, or a failure
// (encode_failure) after some of them.
std::string encode_copied_pdf(std::string_view pdf);

// The PDFs that the answer holds. Throws its failure as the EngineError it was, and
// std::invalid_argument when the bytes are no answer.
std::vector<std::string> decode_copied_pdfs(std::string_view bytes);

}  // namespace tavrin
