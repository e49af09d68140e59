/*
 * Stores each distinct text once in shared blocks and finds it through a hash table of small
 * slots. An insert first makes room in the table, then probes for the text, and copies its bytes
 * into a block only on a miss. Slots name blocks by number, so they stay good when the block list
 * reallocates.
 */
#include "engine/text/text_set.h"

#include <functional>
#include <stdexcept>

namespace tavrin {
namespace {

constexpr std::size_t kBlockBytes = std::size_t{1} << 16;

std::size_t slot_of(std::string_view text, std::size_t slot_count) {
  // Masking needs a power of two, which grow ensures by doubling from 16.
  return std::hash<std::string_view>{}(text) & (slot_count - 1);
}

}  // namespace

std::string_view TextSet::text_of(const Slot& slot) const {
  return std::string_view(blocks_[slot.block - 1]).substr(slot.offset, slot.length);
}

TextSet::Slot TextSet::keep(std::string_view text) {
  if (blocks_.empty() || blocks_.back().capacity() - blocks_.back().size() < text.size()) {
    blocks_.emplace_back().reserve(kBlockBytes);
  }
  std::string& block = blocks_.back();
  const Slot slot{static_cast<std::uint32_t>(blocks_.size()),
                  static_cast<std::uint16_t>(block.size()),
                  static_cast<std::uint16_t>(text.size())};
  block.append(text);
  return slot;
}

void TextSet::grow() {
  std::vector<Slot> slots(slots_.empty() ? 16 : slots_.size() * 2);
  for (const Slot& slot : slots_) {
    if (slot.block != 0) {
      std::size_t i = slot_of(text_of(slot), slots.size());
      while (slots[i].block != 0) {
        i = (i + 1) & (slots.size() - 1);
      }
      slots[i] = slot;
    }
  }
  slots_ = std::move(slots);
}

bool TextSet::insert(std::string_view text) {
  if (text.size() >= kBlockBytes) {
    throw std::length_error("a text of a TextSet takes at most 65,535 bytes");
  }
  // With 16 slots the ninth text gives 18 > 16 and doubles them; free slots are what ends the
  // probe below.
  if (2 * (size_ + 1) > slots_.size()) {
    grow();
  }
  std::size_t i = slot_of(text, slots_.size());
  for (; slots_[i].block != 0; i = (i + 1) & (slots_.size() - 1)) {
    if (text_of(slots_[i]) == text) {
      return false;
    }
  }
  slots_[i] = keep(text);
  ++size_;
  return true;
}

}  // namespace tavrin
