#include "tavrin/created_files.h"

#include <algorithm>

namespace tavrin {
namespace {

// Records fill blocks of this size; a record that is larger has a block of its own. A record's
// start is told as its block times this size plus its place in the block.
constexpr std::size_t kBlockBytes = std::size_t{1} << 16;
// The most bytes that a number takes.
constexpr std::size_t kNumberBytes = 10;

void append_number(std::string& block, std::size_t number) {
  for (; number >= 0x80; number >>= 7) {
    block += static_cast<char>((number & 0x7F) | 0x80);
  }
  block += static_cast<char>(number);
}

void append_text(std::string& block, std::string_view text) {
  append_number(block, text.size());
  block += text;
}

// Reads a record that CreatedFiles wrote, field after field.
class RecordReader {
 public:
  explicit RecordReader(std::string_view record) : record_(record) {}

  bool at_end() const { return at_ == record_.size(); }

  std::size_t number() {
    std::size_t value = 0;
    for (int shift = 0;; shift += 7) {
      const auto byte = static_cast<unsigned char>(record_[at_++]);
      value |= static_cast<std::size_t>(byte & 0x7F) << shift;
      if ((byte & 0x80) == 0) {
        return value;
      }
    }
  }

  std::string_view text() { return text_of_length(number()); }

  // A name, with the name start put back when it was left out.
  std::string name(const std::string& name_start) {
    const std::size_t length_and_start = number();
    const std::string_view rest = text_of_length(length_and_start >> 1);
    return (length_and_start & 1 ? name_start : std::string()) + std::string(rest);
  }

 private:
  std::string_view text_of_length(std::size_t length) {
    const std::string_view text = record_.substr(at_, length);
    at_ += length;
    return text;
  }

  std::string_view record_;
  std::size_t at_ = 0;
};

}  // namespace

CreatedFiles::CreatedFiles(std::initializer_list<CreatedFile> files) {
  for (const CreatedFile& file : files) {
    push_back(file);
  }
}

void CreatedFiles::push_back(const std::filesystem::path& folder, std::string_view name,
                             std::string_view pdf_name,
                             std::span<const std::string_view> scene_numbers) {
  const std::size_t folder_at = folder_index(folder);
  append({folder_at, scene_numbers.size(), name, pdf_name, folder_at, scene_numbers});
}

void CreatedFiles::push_back(const CreatedFile& file) {
  const std::size_t folder_at = folder_index(file.path.parent_path());
  const std::size_t pdf_folder_at =
      file.pdf_path.empty() ? folder_at : folder_index(file.pdf_path.parent_path());
  const std::vector<std::string_view> numbers(file.scene_numbers.begin(), file.scene_numbers.end());
  append({folder_at, file.part_count, file.path.filename().native(),
          file.pdf_path.filename().native(), pdf_folder_at, numbers});
}

void CreatedFiles::append(const Record& record) {
  // Five numbers (folder, part count, two name lengths, the PDF's folder) and the texts.
  std::size_t bound = 5 * kNumberBytes + record.name.size() + record.pdf_name.size();
  for (const std::string_view number : record.scene_numbers) {
    bound += kNumberBytes + number.size();
  }
  if (blocks_.empty() || blocks_.back().size() + bound > kBlockBytes) {
    blocks_.emplace_back().reserve(std::max(bound, kBlockBytes));
  }
  std::string& block = blocks_.back();
  starts_.push_back((blocks_.size() - 1) * kBlockBytes + block.size());

  const auto append_name = [&](std::string_view name) {
    const bool has_start = !name_start_.empty() && name.starts_with(name_start_);
    const std::string_view rest = has_start ? name.substr(name_start_.size()) : name;
    append_number(block, rest.size() << 1 | (has_start ? 1 : 0));
    block += rest;
  };
  append_number(block, record.folder);
  append_number(block, record.part_count);
  append_name(record.name);
  append_name(record.pdf_name);
  if (!record.pdf_name.empty()) {
    append_number(block, record.pdf_folder);
  }
  for (const std::string_view number : record.scene_numbers) {
    append_text(block, number);
  }
}

std::string_view CreatedFiles::record(std::size_t index) const {
  const std::size_t block = starts_[index] / kBlockBytes, begin = starts_[index] % kBlockBytes;
  const bool next_in_block =
      index + 1 < starts_.size() && starts_[index + 1] / kBlockBytes == block;
  const std::size_t end = next_in_block ? starts_[index + 1] % kBlockBytes : blocks_[block].size();
  return std::string_view(blocks_[block]).substr(begin, end - begin);
}

CreatedFile CreatedFiles::operator[](std::size_t index) const {
  RecordReader reader(record(index));
  CreatedFile file;
  const std::filesystem::path folder(folders_[reader.number()]);
  file.part_count = reader.number();
  file.path = folder / reader.name(name_start_);
  if (const std::string pdf_name = reader.name(name_start_); !pdf_name.empty()) {
    file.pdf_path = std::filesystem::path(folders_[reader.number()]) / pdf_name;
  }
  while (!reader.at_end()) {
    file.scene_numbers.emplace_back(reader.text());
  }
  return file;
}

std::size_t CreatedFiles::part_count(std::size_t index) const {
  RecordReader reader(record(index));
  reader.number();
  return reader.number();
}

// Files come folder by folder: a folder is stored anew only when it is not the last one's.
std::size_t CreatedFiles::folder_index(const std::filesystem::path& folder) {
  if (folders_.empty() || folders_.back() != folder.native()) {
    folders_.push_back(folder.native());
  }
  return folders_.size() - 1;
}

}  // namespace tavrin
