#pragma once

#include <QString>

#include <string_view>

namespace tavrin {

// A text of the engine, in UTF-8, as the window holds it.
inline QString text_of(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace tavrin
