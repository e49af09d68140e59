#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/engine_error.h"

namespace tavrin::test {

// The description of the EngineError that the action throws, or "no failure".
template <typename Action>
std::string failure_of(Action&& action) {
  try {
    action();
  } catch (const EngineError& error) {
    return error.what();
  }
  return "no failure";
}

// Expects the action to throw an EngineError whose description names the path, and the reason
// when one is given.
template <typename Action>
void expect_failure_naming(const std::filesystem::path& path, Action&& action,
                           const std::string& reason = "") {
  const std::string failure = failure_of(action);
  EXPECT_NE(failure.find(path.string()), std::string::npos) << failure;
  EXPECT_NE(failure.find(reason), std::string::npos) << failure;
}

}  // namespace tavrin::test
