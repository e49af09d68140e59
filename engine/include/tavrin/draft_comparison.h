#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tavrin {

// A scene whose text changed from one draft to the next.
struct ChangedScene {
  std::string scene;              // its number in the newer draft
  std::size_t lines_changed = 0;  // of the newer draft's lines, or the older's where more
  int eighths_before = 0, eighths_after = 0;  // its length in eighths of a page in each draft
  bool set_changed = false, time_changed = false;
  // Its lengths as productions write them ("1 3/8"), or as each draft states them.
  std::string pages_before{}, pages_after{};

  friend bool operator==(const ChangedScene&, const ChangedScene&) = default;
};

// A scene that stands under another number in the newer draft.
struct RenumberedScene {
  std::string from, to;

  friend bool operator==(const RenumberedScene&, const RenumberedScene&) = default;
};

// What changed between two drafts of a script, scene by scene, as their scene numbers tell it:
// each list in the order of the newer draft's scenes, but `removed`, which is of the older
// draft's. A scene is known by its number, and by its text when its number changed: a scene of
// the older draft whose text stands under another number in the newer one is renumbered, not
// removed and added.
struct DraftComparison {
  std::vector<std::string> added;    // new scenes, with the A-numbers that inserted them
  std::vector<std::string> omitted;  // scenes that the newer draft marks OMITTED
  // Scenes of the older draft that the newer one lacks without an OMITTED heading for them: a
  // fault of the numbering in a locked script.
  std::vector<std::string> removed;
  std::vector<RenumberedScene> renumbered;
  // Scenes whose lines changed under the same number, and renumbered scenes whose lines changed.
  std::vector<ChangedScene> changed;
  // The newer draft's other scenes, the omitted scenes that were omitted before too included.
  std::vector<std::string> unchanged;

  // Whether the drafts hold the same scenes with the same lines under the same numbers.
  bool agree() const {
    return added.empty() && omitted.empty() && removed.empty() && renumbered.empty() &&
           changed.empty();
  }
};

}  // namespace tavrin
