#include <QApplication>
#include <QMainWindow>

#include <memory>

#include "app/dialogs.h"
#include "app/tavrin_app.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QMainWindow root;
  std::unique_ptr<tavrin::TavrinApp> app;
  try {
    app = std::make_unique<tavrin::TavrinApp>(&root);
  } catch (const std::filesystem::filesystem_error& failure) {
    tavrin::ModalDialogs(nullptr).show_message(tavrin::MessageKind::error, QStringLiteral("Error"),
                                               tavrin::preference_folder_failure_text(failure));
    return 1;
  }
  root.show();
  return QApplication::exec();
}
