#pragma once

#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tavrin/indexed_iterator.h"

namespace tavrin {

struct CreatedFile {
  std::filesystem::path path;
  std::size_t part_count = 0;
  std::vector<std::string> scene_numbers;
  std::filesystem::path pdf_path;  // of the PDF beside the file; empty when none was written

  friend bool operator==(const CreatedFile&, const CreatedFile&) = default;
};

// The files that an export wrote, in the order written, each given back whole when asked for. An
// export of a million scenes lists a million files, which as paths would take several times the
// script: each file is kept as a record of its folder, stored once for the files that follow one
// another in it, its name, its PDF's name and its scene numbers. Names that begin with the list's
// name start (the script's name and " SC") are kept without it. Records fill blocks of a fixed
// size, so that a growing list never holds two copies of itself.
class CreatedFiles {
 public:
  using iterator = IndexedIterator<CreatedFiles, CreatedFile>;

  CreatedFiles() = default;
  explicit CreatedFiles(std::string name_start) : name_start_(std::move(name_start)) {}
  CreatedFiles(std::initializer_list<CreatedFile> files);

  // The file of that name in the folder, with the PDF of that name beside it ("" for none).
  void push_back(const std::filesystem::path& folder, std::string_view name,
                 std::string_view pdf_name, std::span<const std::string_view> scene_numbers);
  void push_back(const CreatedFile& file);

  std::size_t size() const { return starts_.size(); }
  bool empty() const { return starts_.empty(); }
  CreatedFile operator[](std::size_t index) const;
  CreatedFile front() const { return (*this)[0]; }
  CreatedFile back() const { return (*this)[size() - 1]; }
  iterator begin() const { return {this, 0}; }
  iterator end() const { return {this, size()}; }

  // The number of scene parts of the file, without making the rest of it.
  std::size_t part_count(std::size_t index) const;

 private:
  struct Record {
    std::size_t folder, part_count;
    std::string_view name, pdf_name;
    std::size_t pdf_folder;
    std::span<const std::string_view> scene_numbers;
  };
  void append(const Record& record);
  std::string_view record(std::size_t index) const;
  std::size_t folder_index(const std::filesystem::path& folder);

  std::string name_start_;
  std::vector<std::string> folders_;
  // Per file: its folder's index, its part count, its name, its PDF's name and, when that is not
  // empty, the PDF's folder's index, then its scene numbers. Numbers are written in seven-bit
  // groups, the low ones first; a text after its length, and a name after its length times two,
  // plus one when it stands without the name start.
  std::vector<std::string> blocks_;
  std::vector<std::size_t> starts_;  // of each file's record: its block, then where in it
};

}  // namespace tavrin
