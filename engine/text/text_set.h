#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

// A set of texts of at most 65,535 bytes each, kept packed: no node or string per text, so that a
// million short texts, such as the names of an export's files, take little more than their bytes.
class TextSet {
 public:
  // Adds the text; false when the set holds it already.
  bool insert(std::string_view text);

 private:
  // Where a text stands: in which block, where in it and how long; a block of 0 marks an empty
  // slot.
  struct Slot {
    std::uint32_t block = 0;  // one past its index
    std::uint16_t offset = 0, length = 0;
  };

  std::string_view text_of(const Slot& slot) const;
  Slot keep(std::string_view text);
  void grow();

  std::vector<std::string> blocks_;  // each given its room once, and never grown past it
  std::vector<Slot> slots_;          // open addressing, at most half full
  std::size_t size_ = 0;
};

}  // namespace tavrin
