// The about box: icon, name, version and tagline on a small dark dialog over the main window.
#include "app/about_box.h"

#include <QDialog>
#include <QFrame>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>
#include <QTextDocument>
#include <QTextEdit>
#include <QWindow>
#include <QtMath>

#include <algorithm>
#include <exception>
#include <memory>

#include "app/bundle_info.h"
#include "app/lanczos_resampler.h"
#include "app/main_window.h"
#include "app/widget_layout.h"

namespace tavrin {

namespace {

constexpr QSize about_box_size(320, 200);
constexpr int icon_side_at_most = 80;
constexpr int about_frame_inset = 10;

// One read-only text field of the box.
struct TextField {
  const char* name;
  QString text;
  QFont font;
  const char* colour;
  int lines;
  int characters;  // average characters of the field's own font
  int space_above;
  int space_below;
};

// Closes, and so destroys, itself on Escape or Return pressed anywhere in it.
class AboutBox : public QDialog {
  Q_DECLARE_TR_FUNCTIONS(AboutBox)

 public:
  using QDialog::QDialog;

 protected:
  // Qt's platforms show the program's name in place of an empty title; a blank one on the native
  // window, before it appears, keeps the title bar empty.
  void showEvent(QShowEvent* event) override {
    windowHandle()->setTitle(QStringLiteral(" "));
    QDialog::showEvent(event);
  }

  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return) {
      close();
      return;
    }
    QDialog::keyPressEvent(event);
  }
};

// A no-break space between the last two words, so that a wrapped text never ends with one word
// alone on its last line.
QString last_words_together(QString text) {
  const qsizetype last_space = text.lastIndexOf(QLatin1Char(' '));
  if (last_space > 0) {
    text[last_space] = QChar::Nbsp;
  }
  return text;
}

qint64 area(const QImage& picture) {
  return qint64{picture.width()} * picture.height();
}

QImage largest_picture(const QString& path) {
  QImageReader reader(path);
  QImage largest;
  const int count = std::max(reader.imageCount(), 1);
  for (int index = 0; index < count; ++index) {
    if (index > 0 && !reader.jumpToImage(index)) {
      break;
    }
    const QImage picture = reader.read();
    if (area(picture) > area(largest)) {
      largest = picture;
    }
  }
  return largest;
}

QLabel* icon_label(const QImage& icon) {
  auto* label = new QLabel;
  label->setObjectName(QStringLiteral("about_icon"));
  label->setPixmap(QPixmap::fromImage(icon));
  return label;
}

// The height of that many lines as a text field lays them out, which can be a pixel or so more per
// line than the font's line spacing.
int lines_height(const QFont& font, int lines) {
  QTextDocument one_line;
  one_line.setDocumentMargin(0);
  one_line.setDefaultFont(font);
  one_line.setPlainText(QStringLiteral("X"));
  return lines * qCeil(one_line.size().height());
}

QTextEdit* text_field(const TextField& field) {
  auto* edit = new QTextEdit;
  edit->setObjectName(QString::fromLatin1(field.name));
  edit->setFont(field.font);
  edit->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(field.colour)));
  edit->setFrameShape(QFrame::NoFrame);
  edit->setFocusPolicy(Qt::NoFocus);
  edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  edit->setWordWrapMode(QTextOption::WordWrap);
  edit->document()->setDocumentMargin(0);
  const QFontMetrics metrics(field.font, edit);
  edit->setFixedSize(field.characters * metrics.averageCharWidth(),
                     lines_height(field.font, field.lines));

  edit->setPlainText(field.text);
  edit->selectAll();
  edit->setAlignment(Qt::AlignHCenter);
  edit->moveCursor(QTextCursor::Start);
  edit->setReadOnly(true);
  edit->viewport()->setCursor(Qt::ArrowCursor);
  return edit;
}

QFont arial(int points, QFont::Weight weight = QFont::Normal) {
  return QFont(QStringLiteral("Arial"), points, weight);
}

// Builds the box, hidden. A failure destroys whatever has been built of it.
std::unique_ptr<QDialog> build_about_box(QWidget* parent, const QString& version,
                                         const QString& icon_file) {
  auto box = std::make_unique<AboutBox>(parent);
  box->setObjectName(QStringLiteral("about_box"));
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::ApplicationModal);
  box->setStyleSheet(QStringLiteral("background-color: #2d2d2d; border: 0;"));

  auto* frame = new QFrame;
  inner_layout<QVBoxLayout>(box.get(), about_frame_inset)->addWidget(frame);
  auto* column = inner_layout<QVBoxLayout>(frame, 0);

  // Qt's image readers are the only picture loader: where none reads the file, there is no icon.
  if (const QImage icon = about_icon(icon_file); !icon.isNull()) {
    column->addLayout(padded(icon_label(icon), {0, 0, 0, 10}, Qt::AlignHCenter));
  }
  const TextField fields[] = {
      {"about_name", AboutBox::tr("Tavrin"), arial(18, QFont::Bold), "white", 1, 15, 10, 5},
      {"about_version", AboutBox::tr("Version %1").arg(version), arial(12), "#b0b0b0", 1, 20, 0,
       15},
      {"about_tagline",
       last_words_together(AboutBox::tr("Split shooting scripts by scene number with ease.")),
       arial(12), "white", 2, 35, 0, 20},
  };
  for (const TextField& field : fields) {
    column->addLayout(
        padded(text_field(field), {0, field.space_above, 0, field.space_below}, Qt::AlignHCenter));
  }
  column->addStretch();

  // The items, their fonts sized in points, and the space around them can need more room than the
  // box's usual size gives (on a screen of 96 dots per inch they do); the box then grows rather
  // than cut them off.
  const QSize size = box->layout()->minimumSize().expandedTo(about_box_size);
  box->setFixedSize(size);
  box->move(centred_origin(box->screen()->size(), size));
  box->setWindowTitle(QString());
  return box;
}

}  // namespace

QImage about_icon(const QString& icon_file) {
  try {
    const QImage picture = largest_picture(icon_file);
    if (picture.isNull()) {
      return {};
    }
    const int side = std::min({icon_side_at_most, picture.width(), picture.height()});
    const QSize square(side, side);
    return picture.size() == square ? picture : resample_lanczos(picture, square);
  } catch (const std::exception&) {
    return {};
  }
}

// The version is read before any window exists. Any failure but the icon's gives the plain
// information box instead of the about box.
void MainWindow::show_about() {
  std::unique_ptr<QDialog> box;
  try {
    const QString version = bundle_version(executable_folder_);
    box = build_about_box(this, version, icon_path(executable_folder_));
    share_program_shortcuts(actions_, box.get());
  } catch (const std::exception&) {
    box.reset();
    dialogs_->show_message(MessageKind::information, AboutBox::tr("About Tavrin"),
                           AboutBox::tr("Tavrin\nSplit shooting scripts by scene number."));
    return;
  }
  QDialog* shown = box.release();
  shown->show();
  shown->activateWindow();
  shown->setFocus();
}

}  // namespace tavrin
