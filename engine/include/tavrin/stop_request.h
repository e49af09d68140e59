#pragma once

#include <functional>

#include "tavrin/engine_error.h"

namespace tavrin {

// Asked now and then, on the thread that does the work, by a step that may take long: true asks
// it to stop. An empty one never asks. A front end sets it from another thread, through an atomic
// flag, when the user cancels or the program closes.
using StopRequest = std::function<bool()>;

inline bool stop_requested(const StopRequest& stop) {
  return stop && stop();
}

// What a step that stopped on request throws: nothing of what it would have given is there.
class Stopped : public EngineError {
 public:
  using EngineError::EngineError;
};

}  // namespace tavrin
