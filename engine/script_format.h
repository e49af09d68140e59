#pragma once

#include <filesystem>
#include <string_view>

namespace tavrin {

enum class ScriptFormat { text, pdf, final_draft, fountain };

// The kind of script in the file, told from its content where the format allows: a file that
// begins with "%PDF-" is a PDF, XML whose root element is FinalDraft is Final Draft, and a name
// ending in ".fountain" (any case) is Fountain. Anything else is plain text.
ScriptFormat script_format(const std::filesystem::path& script, std::string_view bytes);

}  // namespace tavrin
