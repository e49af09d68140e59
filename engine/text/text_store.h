#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

// Texts kept for views to point into, packed into blocks: a text stays where it was put for as
// long as the store lives, moves of the store included, since a block is never grown past the
// room it was given. A million short texts take about their own bytes.
class TextStore {
 public:
  TextStore() = default;
  // A copy would hold texts that no view points into.
  TextStore(const TextStore&) = delete;
  TextStore& operator=(const TextStore&) = delete;
  TextStore(TextStore&&) = default;
  TextStore& operator=(TextStore&&) = default;

  std::string_view keep(std::string_view text) {
    if (blocks_.empty() || blocks_.back().capacity() - blocks_.back().size() < text.size()) {
      // Each block twice the one before, up to a limit: a script with few such texts keeps a
      // small block.
      const std::size_t room = blocks_.empty()
                                   ? kFirstBlockBytes
                                   : std::min(kLargestBlockBytes, blocks_.back().capacity() * 2);
      blocks_.emplace_back().reserve(std::max(room, text.size()));
    }
    std::string& block = blocks_.back();
    const std::size_t start = block.size();
    block.append(text);
    return std::string_view(block).substr(start, text.size());
  }

 private:
  // Past the size that a string holds in itself, so that every block lives on the heap.
  static constexpr std::size_t kFirstBlockBytes = 256;
  static constexpr std::size_t kLargestBlockBytes = std::size_t{1} << 16;

  std::vector<std::string> blocks_;
};

}  // namespace tavrin
