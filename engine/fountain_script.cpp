/*
 * Returns a Fountain script's text unchanged, as a string of its own.
 */
#include "engine/fountain_script.h"

namespace tavrin {

std::string fountain_script_text(std::string_view text) {
  return std::string(text);
}

}  // namespace tavrin
