#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tavrin/file_identity.h"

namespace tavrin {

struct ExportSummary;

// A script as exports tell scripts apart: its whole path, made absolute and normal. Two scripts
// of one name in different folders are two scripts, and a script saved anew is still the same.
std::string script_identity(const std::filesystem::path& script);

// The files that the earlier exports of one command wrote, and the script of each: tavrin-cli
// export of several scripts, or the window's exports into folders that the user chose. An export
// given them fails before it writes anything when one of its files would replace a file that
// another script's export wrote (scene_export.h). Each file is kept as its folder and a hash of
// its name as a disk that ignores case sees it, so that the files of a long export take little.
class EarlierExports {
 public:
  // Adds the files that the script's export wrote (its summary).
  void add(const std::filesystem::path& script, const ExportSummary& summary);

  bool empty() const { return files_.empty(); }

  // The identity of the script, other than the one given (script_identity), whose export wrote a
  // file of that name into the folder; nullptr when no other script's export did.
  const std::string* other_writer(const FileIdentity& folder, std::string_view name,
                                  const std::string& script) const;

 private:
  struct Key {
    FileIdentity folder;
    std::size_t name_hash;
    friend bool operator==(const Key&, const Key&) = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const;
  };
  static Key key_of(const FileIdentity& folder, std::string_view name);

  std::vector<std::string> scripts_;                     // identities, each once
  std::unordered_map<Key, std::size_t, KeyHash> files_;  // to the index of the last writer
};

}  // namespace tavrin
