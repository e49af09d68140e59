#include "app/export_options_frame.h"

#include <QCheckBox>
#include <QGroupBox>

#include "app/widget_layout.h"

namespace tavrin {

ExportOptionsFrame build_export_options_frame(ExportOptions& options,
                                              std::function<void()> on_ignore_omitted_changed) {
  auto* frame = new QGroupBox(QGroupBox::tr("Export Files"));
  auto* column = inner_layout<QVBoxLayout>(frame, frame_inner_margin);
  const auto add_option = [column](const QString& label, const char* key, bool& value,
                                   std::function<void()> command = {}) {
    auto* box = new QCheckBox(label);
    box->setObjectName(QString::fromLatin1(key) + QStringLiteral("_check"));
    box->setChecked(value);
    QObject::connect(box, &QCheckBox::toggled, box, [&value, command](bool checked) {
      value = checked;
      if (command) {
        command();
      }
    });
    column->addLayout(padded(box, {5, 2, 5, 2}, Qt::AlignLeft));
    return box;
  };
  ExportOptionsFrame built{frame, {}};
  built.numbering_boxes = {add_option(QCheckBox::tr("Ignore omitted scenes"), "ignore_omitted",
                                      options.ignore_omitted, std::move(on_ignore_omitted_changed)),
                           add_option(QCheckBox::tr("Bundle multi-part scenes"), "bundle_multipart",
                                      options.bundle_multipart),
                           add_option(QCheckBox::tr("Bundle lettered scenes"), "bundle_lettered",
                                      options.bundle_lettered)};
  add_option(QCheckBox::tr("Group into folders of 10 scenes"), "group_folders",
             options.group_folders);
  return built;
}

}  // namespace tavrin
