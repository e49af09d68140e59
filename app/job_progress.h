#pragma once

#include <QDeadlineTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <utility>

class QDialog;
class QLabel;
class QProgressBar;

namespace tavrin {

// The progress of one job that runs on a worker thread: a box over the main window with a text, a
// bar and "Cancel". The box is made only once the job has run for a second, and only while no
// other modal window of the program stands open, so that it never covers a report or a question;
// finish() ends it for good, at once. It answers Cancel, Escape and its close control alike, with
// cancelled(), and is gone after them.
//
// The box is a QDialog child of the window named as the job says ("export_progress"), holding a
// QLabel, a QProgressBar and a QPushButton "Cancel".
class JobProgress : public QObject {
  Q_OBJECT

 public:
  // What has been done of how much, for a bar that shows it; a total of 0 shows a busy bar.
  using Counts = std::function<std::pair<int, int>()>;

  // `label` stands in the box until the first counts; after them `counted_label`, with %1 for
  // what has been done and %2 for the total, when given.
  JobProgress(QWidget* window, QString object_name, QString title, QString label,
              Counts counts = {}, QString counted_label = {});
  ~JobProgress() override;

  // Hides the box, if it shows, and never shows it again.
  void finish();

 signals:
  void cancelled();

 private:
  void tick();
  void show_box();
  void follow_counts();
  void cancel();

  QWidget* window_;
  QString object_name_, title_, label_, counted_label_;
  Counts counts_;
  QDeadlineTimer due_;
  QTimer ticker_;
  QPointer<QDialog> box_;
  QLabel* box_label_ = nullptr;
  QProgressBar* bar_ = nullptr;
  bool finished_ = false;
};

}  // namespace tavrin
