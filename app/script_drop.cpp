/*
 * Lets a window take a dropped file through an event filter, without a widget class of its own.
 * The filter accepts or refuses each drag step by whether dropped_file finds a path, and on the
 * drop hands that path to the callback. It consumes these events, so the window's own handlers do
 * not see them.
 */
#include "app/script_drop.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace tavrin {

namespace {

// The path of the one local file that the drag carries, or an empty text.
QString dropped_file(const QMimeData* data) {
  if (data == nullptr || data->urls().size() != 1 || !data->urls().front().isLocalFile()) {
    return {};
  }
  const QString path = data->urls().front().toLocalFile();
  // A folder is a local URL too; isFile turns it away, along with a path that no longer exists.
  return QFileInfo(path).isFile() ? path : QString();
}

class ScriptDropFilter : public QObject {
 public:
  ScriptDropFilter(QObject* parent, std::function<void(const QString&)> open_file)
      : QObject(parent), open_file_(std::move(open_file)) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        drag->setAccepted(!dropped_file(drag->mimeData()).isEmpty());
        return true;
      }
      case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QString path = dropped_file(drop->mimeData());
        drop->setAccepted(!path.isEmpty());
        if (!path.isEmpty()) {
          drop->acceptProposedAction();
          open_file_(path);
        }
        return true;
      }
      default:
        return QObject::eventFilter(watched, event);
    }
  }

 private:
  std::function<void(const QString&)> open_file_;
};

}  // namespace

// The window owns the filter as its parent, so whatever open_file captures must stay valid as long
// as the window can receive drops.
void accept_script_drops(QWidget* window, std::function<void(const QString&)> open_file) {
  window->setAcceptDrops(true);
  window->installEventFilter(new ScriptDropFilter(window, std::move(open_file)));
}

}  // namespace tavrin
