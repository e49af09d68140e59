#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tavrin/engine_error.h"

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

// Expects the action to throw an EngineError about the path, whose reason holds the given text.
template <typename Action>
void expect_failure_naming(const std::filesystem::path& path, Action&& action,
                           const std::string& reason = "") {
  try {
    action();
    ADD_FAILURE() << "no failure";
  } catch (const EngineError& error) {
    EXPECT_EQ(error.path(), path) << error.what();
    EXPECT_NE(error.reason().find(reason), std::string::npos) << error.what();
  }
}

}  // namespace tavrin::test
