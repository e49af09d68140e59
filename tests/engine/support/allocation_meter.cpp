/*
 * Replaces the global operator new and delete with forms over malloc and free that keep a running
 * total of live bytes and its peak. The nothrow and sized forms forward to the plain ones, so a
 * block is counted once.
 */
#include "tests/engine/support/allocation_meter.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#ifdef __APPLE__
#include <malloc/malloc.h>
#else
#include <malloc.h>
#endif

namespace {

std::size_t bytes_in_use = 0;
std::size_t peak_bytes_in_use = 0;

std::size_t block_size(void* block) {
#ifdef __APPLE__
  return malloc_size(block);
#else
  return malloc_usable_size(block);
#endif
}

}  // namespace

void* operator new(std::size_t size) {
  // malloc(0) may return null, which would pass for a failure below.
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) {
    throw std::bad_alloc();
  }
  // Counts the block's usable size, not the requested one, because delete can ask for the same
  // figure again from the pointer alone.
  bytes_in_use += block_size(block);
  peak_bytes_in_use = std::max(peak_bytes_in_use, bytes_in_use);
  return block;
}

// GoogleTest asks for some of its memory without exceptions and gives it back with the plain
// delete: both forms must come from the same allocator.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return operator new(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void operator delete(void* block) noexcept {
  bytes_in_use -= block_size(block);
  std::free(block);
}

void operator delete(void* block, std::size_t) noexcept {
  operator delete(block);
}

void operator delete(void* block, const std::nothrow_t&) noexcept {
  operator delete(block);
}

namespace tavrin::test {

std::size_t peak_allocation_of(const std::function<void()>& work) {
  const std::size_t before = bytes_in_use;
  // Drops any earlier, higher peak: from 100 bytes, a rise to 250 and a fall to 120 gives 150.
  peak_bytes_in_use = before;
  work();
  return peak_bytes_in_use - before;
}

std::size_t allocation_in_use() {
  return bytes_in_use;
}

}  // namespace tavrin::test
