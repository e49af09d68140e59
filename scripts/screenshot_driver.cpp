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
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QTextStream>
#include <QTimer>

#include <cstdio>

#include "app/scene_list.h"
#include "app/tavrin_app.h"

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

void select_rows(tavrin::SceneList* list, const QStringList& keys) {
  for (const QString& key : keys) {
    QTreeWidgetItem* row = list->findItems(key, Qt::MatchExactly, tavrin::SceneList::scene_num)[0];
    list->setCurrentItem(row, 0, QItemSelectionModel::Select | QItemSelectionModel::Rows);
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
  QMainWindow root;
  tavrin::TavrinApp app(&root);
  root.show();
  if (view == "main" || view == "pdf") {
    // A script that fails to open leaves an error box over the window, drawn with it.
    root.installEventFilter(new FirstPaintReporter(&root));
  }
  app.open_script(view == "pdf" ? printed_as_pdf(script) : script);
  tavrin::SceneList* list = app.analysis_tree;
  if (view == "about") {
    app.show_about();
    root.findChild<QDialog*>(QStringLiteral("about_box"))
        ->installEventFilter(new FirstPaintReporter(&root));
  } else if (view == "preferences") {
    app.show_preferences();
    app.prefs_window->installEventFilter(new FirstPaintReporter(&root));
  } else if (view == "preview") {
    select_rows(list, {"4"});
    app.preview_scene();
    auto* preview = root.findChild<QPlainTextEdit*>(QStringLiteral("scene_preview"));
    preview->installEventFilter(new FirstPaintReporter(preview));
  } else if (view == "menu") {
    select_rows(list, {"2", "4"});
    const QPoint row_four = list->visualItemRect(list->currentItem()).center();
    emit list->customContextMenuRequested(row_four);
    QApplication::activePopupWidget()->installEventFilter(new FirstPaintReporter(&root));
  }
  return QApplication::exec();
}
