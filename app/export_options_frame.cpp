#include "app/export_options_frame.h"

#include <QCheckBox>
#include <QGroupBox>

#include "app/observable_text.h"
#include "app/widget_layout.h"

namespace tavrin {

ExportOptionsFrame build_export_options_frame(int& ignore_omitted, int& bundle_multipart,
                                              int& bundle_lettered, int& group_folders,
                                              std::function<void()> on_ignore_omitted_changed) {
  auto* frame = new QGroupBox(QStringLiteral("Export Files"));
  auto* column = inner_layout<QVBoxLayout>(frame, frame_inner_margin);
  const auto add_option = [column](const QString& label, int& value,
                                   std::function<void()> command = {}) {
    auto* box = new QCheckBox(label);
    bind_check_box(box, value, std::move(command));
    column->addLayout(padded(box, {5, 2, 5, 2}, Qt::AlignLeft));
    return box;
  };
  ExportOptionsFrame built{
      .frame = frame,
      .ignore_omitted_check = add_option(QStringLiteral("Ignore omitted scenes"), ignore_omitted,
                                         std::move(on_ignore_omitted_changed)),
      .bundle_multipart_check =
          add_option(QStringLiteral("Bundle multi-part scenes"), bundle_multipart),
      .bundle_lettered_check =
          add_option(QStringLiteral("Bundle lettered scenes"), bundle_lettered)};
  add_option(QStringLiteral("Group into folders of 10 scenes"), group_folders);
  return built;
}

}  // namespace tavrin
