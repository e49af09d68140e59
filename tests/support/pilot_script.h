#pragma once

#include <string>

namespace tavrin::test {

// The worked example of the export: a title page, scenes 1, 2 and 2A, omitted scene 3 and the two
// parts of scene 4, the last line ending with a line break.
inline const std::string kPilot =
    "PILOT\n\n"
    "1 INT. KITCHEN - DAY 1\nThe kettle boils.\n\n"
    "2 EXT. GARDEN - DAY 2\nRain falls.\n\n"
    "2A EXT. STREET - DAY 2A\nA door slams.\n\n"
    "3 OMITTED 3\n\n"
    "4pt1/2 INT. CAR - NIGHT 4pt1/2\nThe engine starts.\n\n"
    "4pt2/2 INT. CAR - NIGHT 4pt2/2\nThe engine stops.\n";

}  // namespace tavrin::test
