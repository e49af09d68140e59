#pragma once

#include <functional>

class QCheckBox;
class QGroupBox;

namespace tavrin {

// The labelled frame "Export Files" with the check boxes of the four export options, and the three
// boxes that the numbering mode enables or disables. "Group into folders of 10 scenes" is never
// disabled and so not kept.
struct ExportOptionsFrame {
  QGroupBox* frame;
  QCheckBox* ignore_omitted_check;
  QCheckBox* bundle_multipart_check;
  QCheckBox* bundle_lettered_check;
};

// Builds the frame with each box bound to its value; `on_ignore_omitted_changed`, if any, runs
// after each click on "Ignore omitted scenes".
ExportOptionsFrame build_export_options_frame(int& ignore_omitted, int& bundle_multipart,
                                              int& bundle_lettered, int& group_folders,
                                              std::function<void()> on_ignore_omitted_changed = {});

}  // namespace tavrin
