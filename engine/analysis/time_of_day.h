#pragma once

#include <string_view>

namespace tavrin {

// A heading's location split into the set and the time of day: "HOUSE - DAY" is set "HOUSE" at
// time "DAY". The views point into the heading.
struct SetAndTime {
  std::string_view set;
  // As written, with what follows it ("NIGHT (1979)", "DAY - FLASHBACK"); a time written in
  // brackets alone ("KITCHEN [NIGHT]") without them. Empty when the heading gives none.
  std::string_view time_of_day;
  // The time is one that goes on from the scene before: CONTINUOUS, SAME, LATER, MOMENTS LATER.
  bool continues = false;
};

// The time of day is the part of the location from the first part after a dash (" - ", " -- ",
// an en or em dash) that is made of time words alone: DAY, NIGHT, MORNING, DAWN, DUSK, MAGIC
// HOUR, LATE AFTERNOON, DAY 2, PRE-DAWN ... or CONTINUOUS, SAME, LATER and the like; a bracketed
// time at the location's end; or, for a heading of the dash form (INT -- KITCHEN -- DAY), whose
// location leaves it out, the time after the location (`after_location`, the rest of the
// heading's line). The set is the location before it.
SetAndTime set_and_time(std::string_view location, std::string_view after_location = {});

}  // namespace tavrin
