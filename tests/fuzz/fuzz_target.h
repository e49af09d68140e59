#pragma once

// What the fuzz targets share. A target is a finding when it crashes, a sanitizer reports, an
// allocation is absurd, an exception other than a reported failure escapes, or a promise of the
// engine or the preference store does not hold.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "tavrin/engine_error.h"
#include "tests/support/test_files.h"

namespace tavrin::fuzz {

// The input as a first byte that chooses among a target's variants, and the rest.
struct Input {
  unsigned choice = 0;
  std::string_view rest;
};

inline Input split_input(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (bytes.empty()) {
    return {};
  }
  return {static_cast<unsigned char>(bytes.front()), bytes.substr(1)};
}

// A folder of the process's own for the files of each run.
inline const std::filesystem::path& scratch_folder() {
  static const test::TemporaryFolder folder("tavrin-fuzz");
  return folder.path();
}

// Runs the action; the failures that the engine reports to the user by design (a script it
// refuses, a full disk) end it quietly, anything else escapes to the fuzzer.
template <typename Action>
void run_allowing_reported_failures(Action action) {
  try {
    action();
  } catch (const EngineError&) {
  } catch (const std::filesystem::filesystem_error&) {
  }
}

inline void require(bool condition, const char* promise) {
  if (!condition) {
    std::fprintf(stderr, "Promise broken: %s\n", promise);
    std::abort();
  }
}

}  // namespace tavrin::fuzz
