/*
 * Describes the export options' check boxes in one table and builds the boxes from it. Each entry
 * names its option by a pointer to a member of ExportOptions, which serves both to find the
 * option's stored key and to reach the bool that a box edits. A box writes straight into the
 * options object it was created with.
 */
#include "app/option_boxes.h"

#include <QCheckBox>
#include <QCoreApplication>

#include <algorithm>
#include <array>

namespace tavrin {

namespace {

// Must equal the context in the table's QT_TRANSLATE_NOOP marks, or translations are not found and
// the English label shows.
constexpr const char* context = "OptionBoxes";

// The order matters: the preferences dialog puts the first four into its frame and the rest below
// it.
constexpr std::array<OptionBox, 5> boxes{{
    {&ExportOptions::ignore_omitted, QT_TRANSLATE_NOOP("OptionBoxes", "Ignore omitted scenes"),
     OptionScope::numbered_scripts},
    {&ExportOptions::bundle_multipart, QT_TRANSLATE_NOOP("OptionBoxes", "Bundle multi-part scenes"),
     OptionScope::numbered_scripts},
    {&ExportOptions::bundle_lettered, QT_TRANSLATE_NOOP("OptionBoxes", "Bundle lettered scenes"),
     OptionScope::numbered_scripts},
    {&ExportOptions::group_folders,
     QT_TRANSLATE_NOOP("OptionBoxes", "Group into folders of 10 scenes"),
     OptionScope::every_script},
    {&ExportOptions::pdf_files,
     QT_TRANSLATE_NOOP("OptionBoxes", "For a PDF script, also export each scene's pages as a PDF"),
     OptionScope::pdf_scripts},
}};

}  // namespace

std::span<const OptionBox> option_boxes() {
  return boxes;
}

QString option_label(const OptionBox& box) {
  return QCoreApplication::translate(context, box.label);
}

std::string_view option_key(const OptionBox& box) {
  // An option without a stored entry gets an empty key, which leaves its box named just "_check".
  const auto entry =
      std::find_if(kExportOptionEntries.begin(), kExportOptionEntries.end(),
                   [&box](const ExportOptionEntry& stored) { return stored.member == box.member; });
  return entry != kExportOptionEntries.end() ? entry->key : std::string_view();
}

bool option_applies(const OptionBox& box, bool has_explicit_numbers, bool pdf_script) {
  switch (box.scope) {
    case OptionScope::every_script:
      return true;
    case OptionScope::numbered_scripts:
      return has_explicit_numbers;
    case OptionScope::pdf_scripts:
      return pdf_script;
  }
  return true;
}

QCheckBox* create_option_box(const OptionBox& option, ExportOptions& options) {
  auto* box = new QCheckBox(option_label(option));
  box->setObjectName(QString::fromLatin1(option_key(option)) + QStringLiteral("_check"));
  bool& value = options.*option.member;
  box->setChecked(value);
  QObject::connect(box, &QCheckBox::toggled, box, [&value](bool checked) { value = checked; });
  return box;
}

}  // namespace tavrin
