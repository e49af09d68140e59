// The scene preview: the text of one row of the scene list, read anew from the script and cut as
// the export cuts it, in a window of its own.
#include "app/scene_preview.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTextCursor>

#include <algorithm>
#include <string>

namespace tavrin {

namespace {

constexpr int preview_columns = 90;
constexpr int preview_lines = 40;

QString text_of(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Two LFs between neighbouring parts, as in a scene file; a part's first line is its heading.
void write_parts(QPlainTextEdit* view, const std::vector<ScenePart>& parts) {
  QTextCharFormat heading;
  heading.setFontWeight(QFont::Bold);
  const QTextCharFormat body;
  QTextCursor cursor(view->document());
  for (const ScenePart& part : parts) {
    if (&part != &parts.front()) {
      cursor.insertText(QStringLiteral("\n\n"), body);
    }
    const std::size_t heading_end = std::min(part.text.find('\n'), part.text.size());
    cursor.insertText(text_of(part.text.substr(0, heading_end)), heading);
    cursor.insertText(text_of(part.text.substr(heading_end)), body);
  }
}

QSize preview_size(const QPlainTextEdit* view) {
  const QFontMetrics metrics(view->font());
  const int margins =
      2 * (view->frameWidth() + static_cast<int>(view->document()->documentMargin()));
  return {metrics.horizontalAdvance(QLatin1Char('M')) * preview_columns + margins,
          metrics.lineSpacing() * preview_lines + margins};
}

}  // namespace

void open_scene_preview(QWidget* main_window, const QString& title,
                        const std::vector<ScenePart>& parts) {
  auto* view = new QPlainTextEdit(main_window);
  view->setObjectName(QStringLiteral("scene_preview"));
  view->setWindowFlag(Qt::Window);
  view->setAttribute(Qt::WA_DeleteOnClose);
  view->setWindowTitle(title);
  view->setReadOnly(true);
  view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  view->setLineWrapMode(QPlainTextEdit::NoWrap);
  view->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  write_parts(view, parts);
  view->moveCursor(QTextCursor::Start);
  QObject::connect(new QShortcut(QKeySequence(Qt::Key_Escape), view), &QShortcut::activated, view,
                   &QWidget::close);
  view->resize(preview_size(view));
  view->show();
}

}  // namespace tavrin
