// Shows the main window with the script named on the command line opened, as if the user had
// dropped it onto the window, and with a view named after the script also:
//   about, preferences  that dialog over the main window;
//   preview             the preview of scene 4 in a window of its own;
//   menu                rows 2 and 4 selected and the scene list's context menu open on row 4;
//   pdf                 the script printed to a PDF file beside it, opened in its place.
// Once the last of them has been drawn, prints the geometry of the window to take, the preview or
// else the main window, as WxH+X+Y on a line of its own, so that a screenshot can be taken, and
// runs until it is closed or killed.
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPainter>
#include <QPdfWriter>
#include <QTextStream>
#include <QTimer>

#include <cstdio>

#include "app/main_window.h"
#include "app/scene_list.h"

namespace {

const QStringList views{"main", "about", "preferences", "preview", "menu", "pdf"};

// Prints the framed window's geometry once the watched widget has first been painted.
class FirstPaintReporter : public QObject {
 public:
  explicit FirstPaintReporter(QWidget* framed) : QObject(framed), framed_(framed) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !reported_) {
      reported_ = true;
      // Report once the paint under way has reached the screen.
      QTimer::singleShot(0, framed_, [window = framed_] {
        const QRect frame = window->frameGeometry();
        std::printf("%dx%d+%d+%d\n", frame.width(), frame.height(), frame.x(), frame.y());
        std::fflush(stdout);
      });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QWidget* framed_;
  bool reported_ = false;
};

// The script's lines as a typewritten page shows them: 12-point fixed-pitch type, six lines to
// the inch, on US letter pages with the usual screenplay margins.
QString printed_as_pdf(const QString& script) {
  QFile file(script);
  if (!file.open(QIODevice::ReadOnly)) {
    return script;  // the window reports what fails to read
  }
  const QStringList lines = QTextStream(&file).readAll().split(QLatin1Char('\n'));
  const QFileInfo text_file(script);
  const QString pdf = text_file.path() + "/" + text_file.completeBaseName() + ".pdf";
  QPdfWriter writer(pdf);
  writer.setPageSize(QPageSize(QPageSize::Letter));
  writer.setPageMargins(QMarginsF(1.5, 1, 1, 1), QPageLayout::Inch);
  writer.setResolution(72);  // one unit a point
  QPainter painter(&writer);
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPointSize(12);
  painter.setFont(font);
  constexpr int line_height = 12, lines_per_page = 54;
  for (qsizetype index = 0; index < lines.size(); ++index) {
    if (index > 0 && index % lines_per_page == 0) {
      writer.newPage();
    }
    painter.drawText(0, static_cast<int>(index % lines_per_page + 1) * line_height, lines[index]);
  }
  return pdf;
}

// Chooses the rows of these keys, the last one current, as clicks with Ctrl held would.
void choose_rows(tavrin::SceneList* list, const QStringList& keys) {
  const QAbstractItemModel* model = list->model();
  for (const QString& key : keys) {
    const QModelIndex row =
        model->match(model->index(0, 0), Qt::DisplayRole, key, 1, Qt::MatchExactly).value(0);
    list->selectionModel()->setCurrentIndex(
        row, QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
}

// Once a widget of this name is shown, reports after its next paint the geometry of the framed
// window, or of the preview's own window.
void report_when_shown(const QString& name, QWidget* framed) {
  auto* poll = new QTimer(framed);
  QObject::connect(poll, &QTimer::timeout, framed, [poll, name, framed] {
    for (QWidget* widget : QApplication::allWidgets()) {
      if (widget->objectName() == name && widget->isVisible()) {
        poll->stop();
        QWidget* window = name == QStringLiteral("scene_preview") ? widget->window() : framed;
        widget->installEventFilter(new FirstPaintReporter(window));
        widget->update();
        return;
      }
    }
  });
  poll->start(50);
}

// Shows the view over the window that has read its script.
void show_view(tavrin::MainWindow& window, const QString& view) {
  auto* list = window.findChild<tavrin::SceneList*>(QStringLiteral("scene_list"));
  if (view == "about") {
    report_when_shown(QStringLiteral("about_box"), &window);
    window.show_about();
  } else if (view == "preferences") {
    report_when_shown(QStringLiteral("preferences_dialog"), &window);
    window.show_preferences();
  } else if (view == "preview") {
    report_when_shown(QStringLiteral("scene_preview"), &window);
    window.preview(QStringLiteral("4"));
  } else if (view == "menu") {
    choose_rows(list, {"2", "4"});
    report_when_shown(QStringLiteral("scene_list_menu"), &window);
    emit list->customContextMenuRequested(list->visualRect(list->currentIndex()).center());
  } else {
    // A script that fails to open leaves an error box over the window, drawn with it.
    report_when_shown(QStringLiteral("main_window"), &window);
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  const QString view = argc == 3 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("main");
  if (argc < 2 || argc > 3 || !views.contains(view)) {
    std::fprintf(stderr, "usage: tavrin_screenshot SCRIPT [%s]\n",
                 qPrintable(views.join(QLatin1Char('|'))));
    return 2;
  }
  const QString script = QString::fromLocal8Bit(argv[1]);
  tavrin::MainWindow window;
  window.show();
  QObject::connect(
      &window, &tavrin::MainWindow::job_ended, &window,
      [&window, view] { show_view(window, view); }, Qt::SingleShotConnection);
  window.open_script(view == "pdf" ? printed_as_pdf(script) : script);
  return QApplication::exec();
}
