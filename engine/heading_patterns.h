#pragma once

// The heading patterns as regular expressions, matched case-insensitively from the line start.
// The engine recognises headings with the linear matchers of heading_match.h; these texts are
// the reference those matchers must agree with.

namespace tavrin::patterns {

inline constexpr const char* kSceneNumber = R"(\d+(?:pt\d+/\d+|\.?\w+pt\d+/\d+|\.?\w+)?)";

inline constexpr const char* kNumberedHeading =
    R"(^(\s*)(\d+(?:pt\d+/\d+|\.?\w+pt\d+/\d+|\.?\w+)?)\s+((?:INT|EXT|INT\./EXT|EXT\./INT|OMITTED))\.?\s+(.*?)\s*(?:\d+(?:pt\d+/\d+|\.?\w+pt\d+/\d+|\.?\w+)?\s*)?$)";

inline constexpr const char* kUnnumberedHeading =
    R"(^(\s*)(INT|EXT|INT\./EXT|EXT\./INT)\s+--?\s+(.+?)(?:\s+--?\s+(?:DAY|NIGHT|MORNING|AFTERNOON|EVENING|DUSK|DAWN|LATER|CONTINUOUS|OMITTED))?(?:\s*\([\d]+\))?\s*$)";

inline constexpr const char* kExportNumberedHeading =
    R"(^(\s*)(\d+(?:pt\d+/\d+|\.?\w+pt\d+/\d+|\.?\w+)?)\s+((?:INT|EXT|OMITTED)))";

inline constexpr const char* kExportUnnumberedHeading =
    R"(^(\s*)(INT|EXT|INT\./EXT|EXT\./INT)\s+--?\s+)";

}  // namespace tavrin::patterns
