#pragma once

#include <span>
#include <string_view>

namespace tavrin {

enum class ScriptFormat { text, pdf, final_draft, fountain };

// A script format that Tavrin reads, as people know it: its name, and the name and pattern of
// the file dialog's filter for it, in English, which the window translates.
struct ScriptFormatName {
  ScriptFormat format;
  std::string_view name;            // as the README lists it
  std::string_view filter_name;     // such as "PDF scripts"
  std::string_view filter_pattern;  // such as "*.pdf"
};

// Every format, plain text first.
std::span<const ScriptFormatName> script_formats();

}  // namespace tavrin
