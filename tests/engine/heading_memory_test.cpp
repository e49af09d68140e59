// Heading recognition on long lines, measured by the memory that it allocates. This program
// replaces the global operator new to count the bytes in use, so it runs on its own.

#include <gtest/gtest.h>

#ifdef __APPLE__
#include <malloc/malloc.h>
#else
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "engine/analysis.h"
#include "engine/heading_match.h"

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
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) {
    throw std::bad_alloc();
  }
  bytes_in_use += block_size(block);
  peak_bytes_in_use = std::max(peak_bytes_in_use, bytes_in_use);
  return block;
}

void operator delete(void* block) noexcept {
  bytes_in_use -= block_size(block);
  std::free(block);
}

void operator delete(void* block, std::size_t) noexcept {
  operator delete(block);
}

namespace tavrin {
namespace {

// The most memory in use at once while the work ran, beyond what was in use before it.
std::size_t peak_allocation_of(const std::function<void()>& work) {
  const std::size_t before = bytes_in_use;
  peak_bytes_in_use = before;
  work();
  return peak_bytes_in_use - before;
}

std::string repeated(std::string_view piece, std::size_t bytes) {
  std::string text;
  while (text.size() < bytes) {
    text += piece;
  }
  return text;
}

// Lines of 4 MB that start as headings of every kind do and are kept or rejected only at their
// end, in ASCII and beyond it.
std::vector<std::string> long_lines() {
  constexpr std::size_t kBytes = 4 << 20;
  return {
      "1 INT. " + repeated("a1", kBytes) + "-",
      "1 INT. " + repeated("\u00e9\u0661", kBytes),
      repeated("7", kBytes) + "abc INT. X",
      repeated("7", kBytes) + "/ INT. X",
      "12 INT. x" + std::string(kBytes, ' ') + "y 12",
      "INT -- a" + repeated("\u3000", kBytes) + "b -- DAY (2)",
      "EXT - " + repeated("\u00e9", kBytes) + " --",
      "int " + repeated("x", kBytes),
  };
}

constexpr std::size_t kSmallAllocation = 4096;

TEST(HeadingMatchMemory, MatchersNeedNoMemoryThatGrowsWithTheLine) {
  for (const std::string& line : long_lines()) {
    SCOPED_TRACE(line.substr(0, 16));
    EXPECT_LE(peak_allocation_of([&] { match_numbered_heading(line); }), kSmallAllocation);
    EXPECT_LE(peak_allocation_of([&] { match_unnumbered_heading(line); }), kSmallAllocation);
    EXPECT_LE(peak_allocation_of([&] { match_export_numbered_heading(line); }), kSmallAllocation);
    EXPECT_LE(peak_allocation_of([&] { match_export_unnumbered_heading(line); }), kSmallAllocation);
  }
}

// Beyond the analysis row, whose location may be nearly the whole line.
TEST(HeadingMatchMemory, AnalysisOfALongLineNeedsNoMoreThanItsRow) {
  for (const std::string& line : long_lines()) {
    SCOPED_TRACE(line.substr(0, 16));
    EXPECT_LE(peak_allocation_of([&] { analyze_text(line); }), line.size() + kSmallAllocation);
  }
}

}  // namespace
}  // namespace tavrin
