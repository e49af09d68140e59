#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "engine/analysis/scene_headings.h"
#include "engine/script/script_text.h"

namespace tavrin {

// One instance of a fault in the numbering: what it is ("12B before 12A") and the lines that show
// it, zero-based, which a warning cites; none where a line tells nothing.
struct AuditItem {
  std::string text;
  std::vector<std::size_t> lines;
};

// A fault of the numbering of a locked script, with every instance of it: the warning reads
// `one` for a single instance, else `many`, then the instances.
struct AuditFinding {
  std::string one, many;
  std::vector<AuditItem> items;
};

// The faults in the numbering of a script numbered by its headings, which a locked script must not
// have, in this order: scene numbers missing between two others without an OMITTED heading for
// them; headings whose right-margin number, standing apart, is another than their own; lettered
// scenes or parts of a scene out of order (12B before 12A); printed page numbers that skip (14
// after 12A, with no 13); and in a Final Draft or Fountain file, a scene number that the file
// gives a heading unlike the one written in the heading's text.
std::vector<AuditFinding> numbering_audit(const ScriptText& script,
                                          std::span<const SceneHeading> headings);

}  // namespace tavrin
