// Shows the main window with the script named on the command line opened, as if the user had
// dropped it onto the window, and with "about" or "preferences" after the script also that dialog
// over it. Once the last of them has been drawn, prints the main window's geometry as WxH+X+Y on
// a line of its own, so that a screenshot can be taken, and runs until it is closed or killed.
#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QTimer>

#include <cstdio>

#include "app/tavrin_app.h"

namespace {

class FirstPaintReporter : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !reported_) {
      reported_ = true;
      auto* window = static_cast<QWidget*>(parent());
      // Report once the paint under way has reached the screen.
      QTimer::singleShot(0, window, [window] {
        const QRect frame = window->frameGeometry();
        std::printf("%dx%d+%d+%d\n", frame.width(), frame.height(), frame.x(), frame.y());
        std::fflush(stdout);
      });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  bool reported_ = false;
};

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  const bool about = argc == 3 && qstrcmp(argv[2], "about") == 0;
  const bool preferences = argc == 3 && qstrcmp(argv[2], "preferences") == 0;
  if (argc != 2 && !about && !preferences) {
    std::fprintf(stderr, "usage: tavrin_screenshot SCRIPT [about|preferences]\n");
    return 2;
  }
  QMainWindow root;
  tavrin::TavrinApp app(&root);
  app.open_script(QString::fromLocal8Bit(argv[1]));
  auto* reporter = new FirstPaintReporter(&root);  // reports the geometry of its parent
  root.show();
  if (about) {
    app.show_about();
    root.findChild<QDialog*>(QStringLiteral("about_box"))->installEventFilter(reporter);
  } else if (preferences) {
    app.show_preferences();
    app.prefs_window->installEventFilter(reporter);
  } else {
    root.installEventFilter(reporter);
  }
  return QApplication::exec();
}
