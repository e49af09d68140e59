// The export command, for every scene or for the selected rows, and the export of the selected
// rows' sides: their three checks, the export itself, and the report or the failure.
#include <QCoreApplication>
#include <QFileInfo>

#include "app/path_text.h"
#include "app/scene_list.h"
#include "app/tavrin_app.h"
#include "engine/export_report.h"
#include "engine/scene_export.h"
#include "engine/sides_export.h"

namespace tavrin {

void TavrinApp::process_script() {
  export_scenes({});
}

std::vector<std::string> TavrinApp::selected_rows() const {
  std::vector<std::string> chosen_rows;
  if (analysis_tree != nullptr) {
    for (const QString& key : analysis_tree->selected_keys()) {
      chosen_rows.push_back(key.toStdString());
    }
  }
  return chosen_rows;
}

void TavrinApp::process_selected_scenes() {
  std::vector<std::string> chosen_rows = selected_rows();
  if (!chosen_rows.empty()) {  // no choice at all would export every scene
    export_scenes(std::move(chosen_rows));
  }
}

bool TavrinApp::ready_to_export() {
  if (input_file.isEmpty()) {
    show_error(QStringLiteral("Please select an input file"));
    return false;
  }
  std::error_code no_answer;
  if (!std::filesystem::exists(to_path(input_file), no_answer)) {
    show_error(QStringLiteral("File not found: ") + input_file);
    return false;
  }
  if (all_tree_items.empty()) {
    dialogs->show_message(MessageKind::warning, QStringLiteral("No Scenes Detected"),
                          no_scenes_text());
    return false;
  }
  return true;
}

void TavrinApp::export_scenes(std::vector<std::string> chosen_rows) {
  if (!ready_to_export()) {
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
    options.pdf_files = pdf_files != 0;
    options.chosen_rows = std::move(chosen_rows);
    const ExportSummary summary =
        split_script_by_scene(to_path(input_file), has_explicit_numbers, options);
    const bool show_folder = dialogs->show_message_offering(
        MessageKind::information, QStringLiteral("Success"),
        QString::fromStdString(build_export_report(summary, has_explicit_numbers)),
        QStringLiteral("Show Folder"));
    status_var.set(QStringLiteral("Ready"));
    if (show_folder) {
      show_output_folder(summary.output_folder);
    }
  } catch (const std::exception& failure) {
    show_failure(QString::fromStdString(failure.what()));
    status_var.set(QStringLiteral("Error"));
  }
}

void TavrinApp::export_sides() {
  SidesOptions options;
  options.chosen_rows = selected_rows();
  if (options.chosen_rows.empty() || !ready_to_export()) {
    return;
  }
  try {
    const std::filesystem::path script = to_path(input_file);
    const PrintedScript printed = read_printed_script(script);
    require_pdf(script, printed);
    const QString path = dialogs->choose_file_to_save(
        QStringLiteral("Export Sides"),
        to_text(default_sides_path(script, printed, has_explicit_numbers, options.chosen_rows)),
        QStringLiteral("PDF files (*.pdf)"));
    if (path.isEmpty()) {
      return;
    }
    options.output = to_path(path);
    status_var.set(QStringLiteral("Processing..."));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const SidesSummary summary = write_sides(script, printed, has_explicit_numbers, options);
    const bool show_folder = dialogs->show_message_offering(
        MessageKind::information, QStringLiteral("Success"),
        QStringLiteral("Sides saved to:\n%1\n\n%2")
            .arg(to_text(summary.path), QString::fromStdString(sides_contents(summary))),
        QStringLiteral("Show Folder"));
    status_var.set(QStringLiteral("Ready"));
    if (show_folder) {
      show_output_folder(summary.path.parent_path());
    }
  } catch (const std::exception& failure) {
    show_failure(QString::fromStdString(failure.what()));
    status_var.set(QStringLiteral("Error"));
  }
}

// The report names the folder as the export made it, relative when the script's path is; the file
// manager needs it whole.
void TavrinApp::show_output_folder(const std::filesystem::path& output_folder) {
  const QString path = QFileInfo(to_text(output_folder)).absoluteFilePath();
  if (!dialogs->open_folder(path)) {
    show_error(folder_not_shown_text(path));
  }
}

}  // namespace tavrin
