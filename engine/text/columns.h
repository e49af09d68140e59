#pragma once

#include <cstddef>
#include <string_view>

#include "engine/text/unicode_text.h"

namespace tavrin {

// Columns of a line as a typewriter sets them: one per character, a tab to the next multiple of
// eight.
inline constexpr int kTabColumns = 8;

// The column after a character that starts at `column`.
inline int column_after(int column, char32_t c) {
  return c == '\t' ? (column / kTabColumns + 1) * kTabColumns : column + 1;
}

// The column at which the character at `offset` of the line stands.
inline int column_at(std::string_view line, std::size_t offset) {
  int column = 0;
  for (std::size_t i = 0; i < offset && i < line.size();) {
    if (const char byte = line[i]; byte != '\t' && (byte & 0x80) == 0) {
      ++column;  // as most characters before a heading's words are
      ++i;
      continue;
    }
    const unicode::CodePoint c = unicode::decode(line, i);
    column = column_after(column, c.value);
    i += c.length;
  }
  return column;
}

}  // namespace tavrin
