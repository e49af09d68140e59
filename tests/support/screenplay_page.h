#pragma once

// How the paragraphs of a screenplay stand on a printed page, in columns of ten to the inch from
// the left margin of action: the layout that the text and the PDF forms share.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/screenplay.h"

namespace tavrin::samples {

std::size_t indent_of(Element kind);

// The columns before a title-page line that centre it over the width of action.
std::size_t centred_indent(std::string_view line);

// The lines of a paragraph wrapped to the width of its kind: action, dialogue, and headings a
// little narrower than action, which leaves room for a scene number in the right margin.
std::vector<std::string> printed_lines(const Paragraph& paragraph);

// Whether the paragraph goes on with the speech before it, with no blank line between them.
bool continues_speech(const Paragraph& before, const Paragraph& paragraph);

}  // namespace tavrin::samples
