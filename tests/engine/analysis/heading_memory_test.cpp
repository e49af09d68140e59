// Heading recognition on long lines, measured by the memory that it allocates. The meter replaces
// the global operator new, so these tests make a program of their own.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/analysis/heading_match.h"
#include "engine/analysis/script_analysis.h"
#include "tests/engine/support/allocation_meter.h"

namespace tavrin {
namespace {

using test::peak_allocation_of;

std::string repeated(std::string_view piece, std::size_t bytes) {
  std::string text;
  while (text.size() < bytes) {
    text += piece;
  }
  return text;
}

constexpr std::size_t kLineBytes = 4 << 20;

// Lines of 4 MB that start as headings of every kind do and are kept or rejected only at their
// end, in ASCII and beyond it.
std::vector<std::string> long_locations() {
  return {
      "1 INT. " + repeated("a1", kLineBytes) + "-",
      "1 INT. " + repeated("\u00e9\u0661", kLineBytes),
      "12 INT. x" + std::string(kLineBytes, ' ') + "y 12",
      "12 x" + repeated("\u00e9 ", kLineBytes) + "y 12",
      "INT -- a" + repeated("\u3000", kLineBytes) + "b -- DAY (2)",
      "EXT - " + repeated("\u00e9", kLineBytes) + " --",
      "int " + repeated("x", kLineBytes),
      "INT. " + repeated("X\u00c9 ", kLineBytes) + "a",
  };
}

// Lines whose first token of 4 MB has the shape of a scene number, or nearly.
std::vector<std::string> long_first_tokens() {
  return {repeated("7", kLineBytes) + "abc INT. X", repeated("7", kLineBytes) + "/ INT. X",
          "AB" + repeated("7", kLineBytes) + "-" + repeated("C", kLineBytes) + " INT. X"};
}

constexpr std::size_t kSmallAllocation = 4096;

TEST(HeadingMatchMemory, MatchersNeedNoMemoryThatGrowsWithTheLine) {
  std::vector<std::string> lines = long_locations();
  for (std::string& line : long_first_tokens()) {
    lines.push_back(std::move(line));
  }
  for (const std::string& line : lines) {
    SCOPED_TRACE(line.substr(0, 16));
    EXPECT_LE(peak_allocation_of([&] { match_numbered_heading(line); }), kSmallAllocation);
    EXPECT_LE(peak_allocation_of([&] { match_typeless_heading(line); }), kSmallAllocation);
    EXPECT_LE(peak_allocation_of([&] { match_unnumbered_heading(line); }), kSmallAllocation);
    EXPECT_LE(peak_allocation_of([&] { match_conventional_heading(line); }), kSmallAllocation);
  }
}

// The rows and headings view the line, whose location may be nearly all of it: the analysis
// copies nothing of it, and needs at most a block of the texts that it keeps beside the script's
// (a type word with the dot that the line lacks).
TEST(HeadingMatchMemory, AnalysisOfALongLineCopiesNothingOfIt) {
  constexpr std::size_t kKeptTexts = std::size_t{64} << 10;
  for (const std::string& line : long_locations()) {
    SCOPED_TRACE(line.substr(0, 16));
    const ScriptText script{line, {}};
    EXPECT_LE(peak_allocation_of([&] { analyze_headings(script); }), kKeptTexts + kSmallAllocation);
  }
}

}  // namespace
}  // namespace tavrin
