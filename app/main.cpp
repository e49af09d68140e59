/*
 * Starts the desktop program: it checks for a window system, builds the main window and hands
 * control to Qt's event loop, whose result becomes the exit status. A failure before that loop is
 * reported to the user and gives status 1.
 */
#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "app/dialogs.h"
#include "app/main_window.h"
#include "app/menus.h"

namespace {

// Whether Qt has a window system to start on: without one it ends in an abort whose message
// suggests reinstalling the program.
bool has_window_system(int argc, char* argv[]) {
  if (tavrin::running_on_macos()) {
    return true;
  }
  // A variable set to an empty string counts as unset: with DISPLAY="" the loop goes on to
  // WAYLAND_DISPLAY.
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') {
      return true;
    }
  }
  // Qt also takes its platform from the command line, so "-platform offscreen" passes with no
  // variable set.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) {
      return true;
    }
  }
  return false;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (!has_window_system(argc, argv)) {
    std::fputs(
        "Tavrin's window needs a graphical session, and this one has none (neither DISPLAY nor\n"
        "WAYLAND_DISPLAY is set). The command line works without one: tavrin-cli --help\n",
        stderr);
    return 1;
  }
  QApplication application(argc, argv);
  // Declared after the application so that it is destroyed first: widgets must not outlive the
  // QApplication.
  std::unique_ptr<tavrin::MainWindow> window;
  try {
    window = std::make_unique<tavrin::MainWindow>();
  } catch (const std::filesystem::filesystem_error& failure) {
    // No window exists to be the parent here.
    tavrin::ModalDialogs(nullptr).show_message(tavrin::MessageKind::error,
                                               QCoreApplication::translate("main", "Error"),
                                               tavrin::preference_folder_failure_text(failure));
    return 1;
  }
  window->show();
  return QApplication::exec();
}
