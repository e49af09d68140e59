#include "engine/files/open_folders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "tavrin/engine_error.h"

namespace tavrin {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void throw_folder_error(const fs::path& folder, int error_number) {
  throw EngineError(
      folder, std::string("could not be created as a folder: ") + std::strerror(error_number));
}

}  // namespace

// A folder that the user chose, the script's or one for the output: links and all; created when
// missing. No file written in it or in the folders entered through it replaces the script.
StagingFolder open_chosen_folder(const fs::path& folder, StagingFolder::Contents contents,
                                 const std::optional<ProtectedFile>& script) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {  // the reason why it could not be made, such as a read-only file system
      throw_folder_error(folder, error.value());
    }
    fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  }
  if (fd < 0) {
    const int error_number = errno;
    const std::optional<ProtectedFile> chosen = protected_file(folder);
    if (script && chosen && chosen->is_the_file_of(*script)) {
      throw EngineError(
          folder, "is the script " + quoted(script->path) + ", not a folder for its scene files");
    }
    throw_folder_error(folder, error_number);
  }
  return StagingFolder(fd, folder, contents, script);
}

// The folder of that name inside the given one, created when missing. A symbolic link there, even
// one that leads nowhere, is refused: the export writes nothing through it. What a killed export
// left in the folder goes.
StagingFolder enter_folder(const StagingFolder& parent, const std::string& name) {
  const fs::path path = parent.path() / name;
  const bool created = ::mkdirat(parent.fd(), name.c_str(), 0777) == 0;
  if (!created && errno != EEXIST) {
    throw_folder_error(path, errno);
  }
  const int fd =
      ::openat(parent.fd(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    const int error_number = errno;
    struct stat status {};
    if (::fstatat(parent.fd(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISLNK(status.st_mode)) {
      throw EngineError(path,
                        "is a symbolic link; Tavrin does not write through links in its "
                        "output folder");
    }
    throw_folder_error(path, error_number);
  }
  return parent.inside(
      fd, name,
      created ? StagingFolder::Contents::just_created : StagingFolder::Contents::existing);
}

}  // namespace tavrin
