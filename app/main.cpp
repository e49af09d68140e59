/*
 * Shows the main window and runs the event loop, or reports a filesystem failure during
 * construction and exits with 1.
 */
#include <QApplication>

#include <memory>

#include "app/dialogs.h"
#include "app/main_window.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  // Declared after the application so that it is destroyed first: widgets must not outlive
  // QApplication.
  std::unique_ptr<tavrin::MainWindow> window;
  try {
    window = std::make_unique<tavrin::MainWindow>();
  } catch (const std::filesystem::filesystem_error& failure) {
    tavrin::ModalDialogs(nullptr).show_message(tavrin::MessageKind::error,
                                               QCoreApplication::translate("main", "Error"),
                                               tavrin::preference_folder_failure_text(failure));
    return 1;
  }
  window->show();
  return QApplication::exec();
}
