#pragma once

#include <ostream>

#include "engine/script/script_text.h"

namespace tavrin {

// "line 4 #12A" in test failures, instead of the bytes of the record.
inline void PrintTo(const MarkedHeading& heading, std::ostream* out) {
  *out << "line " << heading.line << " #" << heading.scene_number;
}

}  // namespace tavrin
