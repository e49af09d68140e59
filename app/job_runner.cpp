#include "app/job_runner.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include <utility>

namespace tavrin {

JobRunner::JobRunner(QObject* parent) : QObject(parent) {}

// A worker still reading or exporting stops: nothing would show what it gives.
JobRunner::~JobRunner() {
  if (stop_) {
    *stop_ = true;
  }
}

bool JobRunner::take() {
  if (busy_ && quiet_) {
    drop();
  }
  return !busy_;
}

// The work holds only copies, so that it may run on after the job was dropped or the window has
// closed; what it answers runs only while the job is still the runner's.
void JobRunner::run(Work work, JobProgress* progress, bool quiet) {
  quiet_ = quiet;
  busy_ = true;
  emit busy_changed(true);
  auto* watcher = new QFutureWatcher<std::function<void()>>(this);
  job_ = watcher;
  progress_ = progress;
  auto stop = std::make_shared<std::atomic<bool>>(false);
  stop_ = stop;
  connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
    watcher->deleteLater();
    if (job_ != watcher) {
      return;
    }
    end();
    watcher->result()();
    emit ended();
  });
  watcher->setFuture(QtConcurrent::run(
      [work = std::move(work), stop] { return work([stop] { return stop->load(); }); }));
}

void JobRunner::end() {
  job_ = nullptr;
  if (progress_) {
    progress_->finish();
    progress_->deleteLater();
  }
  busy_ = false;
  emit busy_changed(false);
  quiet_ = false;
}

void JobRunner::stop() {
  if (job_ && stop_) {
    *stop_ = true;
  }
}

void JobRunner::drop() {
  if (!job_) {
    return;
  }
  *stop_ = true;
  const bool quiet = quiet_;
  end();
  emit dropped(quiet);
  emit ended();
}

}  // namespace tavrin
