// The scene preview: the text of one row of the scene list, read anew from the script and cut as
// the export cuts it, in a window of its own.
#include "app/scene_preview.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTextCursor>

#include <algorithm>
#include <exception>
#include <string>

#include "app/path_text.h"
#include "app/scene_list.h"
#include "app/tavrin_app.h"
#include "engine/analysis.h"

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

// Shows the parts of the current row in the numbering mode of the last analysis, whatever the
// export options say: it is a look at the script.
void TavrinApp::preview_scene() {
  const QTreeWidgetItem* row = analysis_tree != nullptr ? analysis_tree->currentItem() : nullptr;
  if (row == nullptr) {
    return;
  }
  const QString key = row->text(SceneList::scene_num);
  const std::string row_key = key.toStdString();
  try {
    const ScriptText script = read_script(to_path(input_file));
    std::vector<ScenePart> parts = cut_scene_parts(script, has_explicit_numbers);
    std::erase_if(parts, [&](const ScenePart& part) {
      return row_key_of(part, has_explicit_numbers) != row_key;
    });
    if (parts.empty()) {  // the script has been changed since its analysis
      show_failure(QStringLiteral("Scene %1 is no longer in the script.").arg(key));
      return;
    }
    open_scene_preview(
        root, QStringLiteral("Scene %1 - %2").arg(key, QFileInfo(input_file).fileName()), parts);
  } catch (const std::exception& failure) {
    show_failure(QString::fromStdString(failure.what()));
  }
}

}  // namespace tavrin
