/*
 * Walks the kExportOptions table to build a group box with one check box per option it keeps, and
 * collects apart the boxes that only matter with explicit numbering.
 */
#include "app/export_options_frame.h"

#include <QCheckBox>
#include <QGroupBox>

#include "app/option_boxes.h"
#include "app/widget_layout.h"

namespace tavrin {

// The frame holds the options that change any export; the PDFs beside the scene files are the
// preferences dialog's alone.
ExportOptionsFrame build_export_options_frame(ExportOptions& options,
                                              std::function<void()> on_ignore_omitted_changed) {
  // Made without a parent, so the caller has to place it in a layout or delete it.
  auto* frame = new QGroupBox(QGroupBox::tr("Export Files"));
  auto* column = inner_layout<QVBoxLayout>(frame, frame_inner_margin);
  ExportOptionsFrame built{frame, {}};
  for (const ExportOptionEntry& option : kExportOptions) {
    if (option.scope == OptionScope::pdf_scripts) {
      continue;
    }
    QCheckBox* box = create_option_box(option, options);
    // The box is also the connection's context, so the callback ends with it. An empty function is
    // left unconnected, because calling one throws.
    if (option.member == &ExportOptions::ignore_omitted && on_ignore_omitted_changed) {
      QObject::connect(box, &QCheckBox::toggled, box,
                       [on_ignore_omitted_changed] { on_ignore_omitted_changed(); });
    }
    column->addLayout(padded(box, {5, 2, 5, 2}, Qt::AlignLeft));
    if (option.scope == OptionScope::numbered_scripts) {
      built.numbering_boxes.push_back(box);
    }
  }
  return built;
}

}  // namespace tavrin
