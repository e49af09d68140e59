#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/files/atomic_file.h"

namespace tavrin {

// The folders of the export are held open: the folders inside them are created and entered
// through them rather than through a path, which a link put in place of a folder of the path could
// redirect.

// A folder that the user chose, the script's or one for the output: links and all; created when
// missing. No file written in it or in the folders entered through it replaces the script.
StagingFolder open_chosen_folder(const std::filesystem::path& folder,
                                 StagingFolder::Contents contents,
                                 const std::optional<ProtectedFile>& script);

// The folder of that name inside the given one, created when missing. A symbolic link there, even
// one that leads nowhere, is refused: the export writes nothing through it. What a killed export
// left in the folder goes.
StagingFolder enter_folder(const StagingFolder& parent, const std::string& name);

}  // namespace tavrin
