#pragma once

#include <filesystem>
#include <string_view>

namespace tavrin {

// Writes the bytes to a temporary file in the target's folder and renames it over the target, so
// that the target is either the old file or the complete new one, never a truncated mix. The new
// file gets the usual permissions for a new file (0666 less the umask). Throws EngineError naming
// the path and the system's reason; the temporary file is removed on failure.
void write_file_atomically(const std::filesystem::path& target, std::string_view bytes);

}  // namespace tavrin
