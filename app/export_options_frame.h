#pragma once

#include <functional>
#include <vector>

#include "tavrin/export_options.h"

class QCheckBox;
class QGroupBox;

namespace tavrin {

// The labelled frame "Export Files" with a check box for each of the four export options, and the
// boxes of the options that only explicit numbering uses: all but "Group into folders of 10
// scenes".
struct ExportOptionsFrame {
  QGroupBox* frame;
  std::vector<QCheckBox*> numbering_boxes;
};

// Builds the frame with each box bound to its member of `options`, which must outlive it;
// `on_ignore_omitted_changed`, if any, runs after each change of "Ignore omitted scenes". Each box
// is named after its option's key with "_check" ("ignore_omitted_check").
ExportOptionsFrame build_export_options_frame(ExportOptions& options,
                                              std::function<void()> on_ignore_omitted_changed = {});

}  // namespace tavrin
