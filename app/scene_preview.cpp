// The scene preview: the text of one row of the scene list, cut as the export cuts it, in a window
// of its own.
#include "app/scene_preview.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QMainWindow>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

#include "app/engine_text.h"
#include "app/path_text.h"

namespace tavrin {

namespace {

class ScenePreview {
  Q_DECLARE_TR_FUNCTIONS(ScenePreview)
};

// Smallest text area of a preview, so that a one-line scene still gets a usable window.
constexpr int least_columns = 40;
constexpr int least_lines = 3;

const char* const script_property = "tavrin_script";
const char* const row_property = "tavrin_row";

// Joined as in a scene file (joined_parts); a part's first line is its heading.
void write_parts(QTextDocument& document, const std::vector<ScenePart>& parts) {
  QTextCharFormat heading;
  heading.setFontWeight(QFont::Bold);
  const QTextCharFormat body;
  QTextCursor cursor(&document);
  for (const ScenePart& part : parts) {
    if (&part != &parts.front()) {
      cursor.insertText(text_of(kPartSeparator), body);
    }
    const std::size_t heading_end = std::min(part.text.find('\n'), part.text.size());
    cursor.insertText(text_of(part.text.substr(0, heading_end)), heading);
    cursor.insertText(text_of(part.text.substr(heading_end)), body);
  }
}

void show_parts(QPlainTextEdit* view, const std::vector<ScenePart>& parts) {
  view->clear();
  write_parts(*view->document(), parts);
  view->moveCursor(QTextCursor::Start);
}

// The room that the parts need in the view, laid out as the view lays out its text, bold headings
// and tabs included: the widest line and the height of all lines with the document's margins,
// the last block's bounds holding the bottom one; at least a few short lines.
QSize text_extent(const QPlainTextEdit* view, const std::vector<ScenePart>& parts) {
  QTextDocument document;
  auto* layout = new QPlainTextDocumentLayout(&document);
  document.setDocumentLayout(layout);
  document.setDefaultFont(view->font());
  document.setDocumentMargin(view->document()->documentMargin());
  write_parts(document, parts);
  int height = static_cast<int>(document.documentMargin()) + 1;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    height += static_cast<int>(layout->blockBoundingRect(block).height());  // lays it out
  }
  const QFontMetrics plain(view->font());
  const QSize least(least_columns * plain.horizontalAdvance(QLatin1Char('M')) +
                        2 * static_cast<int>(document.documentMargin()),
                    least_lines * plain.lineSpacing());
  return QSize(static_cast<int>(std::ceil(layout->documentSize().width())) + 1, height)
      .expandedTo(least);
}

// The size that shows the whole text, or as much as the room allows, with scroll bars for the
// rest.
QSize fitting_size(const QPlainTextEdit* view, const std::vector<ScenePart>& parts, QSize room) {
  const int frame = 2 * view->frameWidth();
  QSize size = text_extent(view, parts) + QSize(frame + view->cursorWidth(), frame);
  const int bar = view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
  if (size.height() > room.height()) {
    size.rwidth() += bar;
  }
  if (size.width() > room.width()) {
    size.rheight() += bar;
  }
  return size.boundedTo(room);
}

// To the right of the main window where the screen has room, else to its left, else against the
// screen's edge; level with its top as far as the screen allows.
QPoint beside(const QRect& main_window, QSize size, const QRect& screen) {
  int x = main_window.right() + 1;
  if (x + size.width() > screen.right() + 1) {
    x = main_window.left() - size.width() >= screen.left()
            ? main_window.left() - size.width()
            : std::max(screen.left(), screen.right() + 1 - size.width());
  }
  const int y = std::clamp(main_window.top(), screen.top(),
                           std::max(screen.top(), screen.bottom() + 1 - size.height()));
  return {x, y};
}

QPlainTextEdit* open_preview_of(QWidget* main_window, const QString& script, const QString& key) {
  for (auto* view : main_window->findChildren<QPlainTextEdit*>(QStringLiteral("scene_preview"),
                                                               Qt::FindDirectChildrenOnly)) {
    // A closed window waits for its deletion hidden.
    if (view->isVisible() && view->property(script_property).toString() == script &&
        view->property(row_property).toString() == key) {
      return view;
    }
  }
  return nullptr;
}

QPlainTextEdit* new_preview(QWidget* main_window, const QString& script, const QString& key) {
  auto* view = new QPlainTextEdit(main_window);
  view->setObjectName(QStringLiteral("scene_preview"));
  view->setProperty(script_property, script);
  view->setProperty(row_property, key);
  view->setWindowFlag(Qt::Window);
  view->setAttribute(Qt::WA_DeleteOnClose);
  view->setWindowTitle(ScenePreview::tr("Scene %1 - %2").arg(key, QFileInfo(script).fileName()));
  view->setReadOnly(true);
  view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  view->setLineWrapMode(QPlainTextEdit::NoWrap);
  view->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  QObject::connect(new QShortcut(QKeySequence(Qt::Key_Escape), view), &QShortcut::activated, view,
                   &QWidget::close);
  return view;
}

void place_beside(QPlainTextEdit* view, const std::vector<ScenePart>& parts,
                  const QWidget* main_window) {
  const QRect screen = main_window->screen()->availableGeometry();
  // The preview's own frame is not known before it shows: the main window's stands in for it.
  const QSize frame = main_window->frameGeometry().size() - main_window->geometry().size();
  const QSize size = fitting_size(view, parts, screen.size() - frame);
  view->resize(size);
  view->move(beside(main_window->frameGeometry(), size + frame, screen));
}

}  // namespace

void show_scene_preview(QWidget* main_window, const ScriptSession& session,
                        const QString& row_key) {
  const std::array<std::string, 1> keys{row_key.toStdString()};
  const std::vector<ScenePart> parts = session.parts_of(keys);
  if (parts.empty()) {
    throw std::runtime_error(
        ScenePreview::tr("Scene %1 is no longer in the script.").arg(row_key).toStdString());
  }
  const QString script = to_text(session.path());
  if (QPlainTextEdit* shown = open_preview_of(main_window, script, row_key)) {
    if (shown->toPlainText() != text_of(joined_parts(parts))) {
      show_parts(shown, parts);
    }
    shown->showNormal();
    shown->raise();
    shown->activateWindow();
    return;
  }
  QPlainTextEdit* view = new_preview(main_window, script, row_key);
  place_beside(view, parts, main_window);
  view->show();
  // Only a view that shows sets its scroll bars by the room its text takes: one given its text
  // before shows a scroll bar for all but one line, and keeps it.
  show_parts(view, parts);
}

}  // namespace tavrin
