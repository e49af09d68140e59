#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace tavrin {

struct ExportOptions {
  bool ignore_omitted = true, bundle_multipart = true, bundle_lettered = true, group_folders = true;
};

struct CreatedFile {
  std::filesystem::path path;
  std::size_t part_count = 0;
  std::vector<std::string> scene_numbers;
};

struct ExportSummary {
  std::vector<CreatedFile> created_files;
  std::size_t group_count = 0;
  std::size_t part_count = 0;
  std::filesystem::path output_folder;
};

// Cuts the script into scene parts, bundles them into groups and writes one file per group into
// the output folder beside the script. Throws an exception derived from std::exception whose
// what() names what failed.
ExportSummary split_script_by_scene(const std::filesystem::path& input_file,
                                    bool has_explicit_numbers, const ExportOptions& options);

}  // namespace tavrin
