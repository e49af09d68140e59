#include "app/option_boxes.h"

#include <QCheckBox>
#include <QCoreApplication>

#include "app/engine_text.h"

namespace tavrin {

// The labels stand in the engine's table of the options, in the context "ExportOptions".
QString option_label(const ExportOptionEntry& option) {
  return QCoreApplication::translate("ExportOptions", std::string(option.label).c_str());
}

QCheckBox* create_option_box(const ExportOptionEntry& option, ExportOptions& options) {
  auto* box = new QCheckBox(option_label(option));
  box->setObjectName(text_of(option.key) + QStringLiteral("_check"));
  bool& value = options.*option.member;
  box->setChecked(value);
  QObject::connect(box, &QCheckBox::toggled, box, [&value](bool checked) { value = checked; });
  return box;
}

}  // namespace tavrin
