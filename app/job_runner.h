#pragma once

#include <QObject>
#include <QPointer>

#include <atomic>
#include <functional>
#include <memory>

#include "app/job_progress.h"
#include "tavrin/stop_request.h"

namespace tavrin {

// Runs the window's jobs on a worker thread of Qt's pool, one at a time. A job's work runs on the
// worker and answers a function that then runs on this object's thread and shows its outcome. A
// quiet job (a reading that a change on disk started) gives way to any other: a new job drops it.
// The work is asked to stop (its StopRequest) once the job is stopped or dropped, or the runner
// goes; a dropped job's worker may still run, but what it answers is thrown away.
class JobRunner : public QObject {
  Q_OBJECT

 public:
  using Work = std::function<std::function<void()>(const StopRequest& stop)>;

  explicit JobRunner(QObject* parent);
  ~JobRunner() override;

  // Whether a job runs, and whether it is a quiet one.
  bool busy() const { return busy_; }
  bool quiet() const { return quiet_; }
  // Whether a command may run: no job runs, or only a quiet one.
  bool commands_open() const { return !busy_ || quiet_; }

  // Whether a new job may start now: none runs, or a quiet one, which is dropped for it.
  bool take();

  // Starts the job; the progress, if any, ends with it.
  void run(Work work, JobProgress* progress = nullptr, bool quiet = false);
  // Asks the running job's work to stop; what it answers still shows.
  void stop();
  // Forgets the running job: the runner is idle at once.
  void drop();

 signals:
  // The runner became busy or idle; quiet() tells whether the job is a quiet one.
  void busy_changed(bool busy);
  // The running job was dropped, quiet or not.
  void dropped(bool quiet);
  // A job's outcome has been shown, or the job was dropped.
  void ended();

 private:
  void end();

  bool busy_ = false;
  bool quiet_ = false;
  QObject* job_ = nullptr;  // a dropped job's watcher is no longer it
  QPointer<JobProgress> progress_;
  std::shared_ptr<std::atomic<bool>> stop_;
};

}  // namespace tavrin
