// The export command: its three checks, the export itself, and the report or the failure.
#include <QCoreApplication>

#include "app/path_text.h"
#include "app/tavrin_app.h"
#include "engine/export_report.h"
#include "engine/scene_export.h"

namespace tavrin {

namespace {

const QString no_scenes_text = QStringLiteral(
    "No scenes were detected in the script.\n\n"
    "Please make sure the script has proper scene headers.\n\n"
    "Expected formats:\n"
    "- With numbers: '1 INT. LOCATION'\n"
    "- Without numbers: 'INT -- LOCATION -- DAY'");

}  // namespace

void TavrinApp::process_script() {
  if (input_file.isEmpty()) {
    show_error(QStringLiteral("Please select an input file"));
    return;
  }
  std::error_code no_answer;
  if (!std::filesystem::exists(to_path(input_file), no_answer)) {
    show_error(QStringLiteral("File not found: ") + input_file);
    return;
  }
  if (all_tree_items.empty()) {
    dialogs->show_message(MessageKind::warning, QStringLiteral("No Scenes Detected"),
                          no_scenes_text);
    return;
  }
  try {
    status_var.set(QStringLiteral("Processing..."));
    // Redraw the window so that the status shows before the export; clicks made meanwhile wait
    // until the command has ended rather than starting a second export inside this one.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    ExportOptions options;
    options.ignore_omitted = ignore_omitted != 0;
    options.bundle_multipart = bundle_multipart != 0;
    options.bundle_lettered = bundle_lettered != 0;
    options.group_folders = group_folders != 0;
    const ExportSummary summary =
        split_script_by_scene(to_path(input_file), has_explicit_numbers, options);
    dialogs->show_message(
        MessageKind::information, QStringLiteral("Success"),
        QString::fromStdString(build_export_report(summary, has_explicit_numbers)));
    status_var.set(QStringLiteral("Ready"));
  } catch (const std::exception& failure) {
    show_error(QStringLiteral("An error occurred:\n") + QString::fromStdString(failure.what()));
    status_var.set(QStringLiteral("Error"));
  }
}

}  // namespace tavrin
