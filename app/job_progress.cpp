#include "app/job_progress.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// How long a job runs before its progress shows, and how often the box looks at the job.
constexpr int progress_delay_ms = 1000;
constexpr int tick_ms = 100;
constexpr int box_width = 360;

}  // namespace

JobProgress::JobProgress(QWidget* window, QString object_name, QString title, QString label,
                         Counts counts, QString counted_label)
    : QObject(window),
      window_(window),
      object_name_(std::move(object_name)),
      title_(std::move(title)),
      label_(std::move(label)),
      counted_label_(std::move(counted_label)),
      counts_(std::move(counts)),
      due_(progress_delay_ms) {
  connect(&ticker_, &QTimer::timeout, this, &JobProgress::tick);
  ticker_.start(tick_ms);
}

JobProgress::~JobProgress() {
  finish();
}

void JobProgress::finish() {
  finished_ = true;
  ticker_.stop();
  if (box_) {
    box_->hide();
    box_->deleteLater();
  }
}

// A box due while a message box or a file dialog is open waits until it has closed.
void JobProgress::tick() {
  if (finished_) {
    return;
  }
  if (box_) {
    follow_counts();
  } else if (due_.hasExpired() && QApplication::activeModalWidget() == nullptr) {
    show_box();
  }
}

void JobProgress::show_box() {
  box_ = new QDialog(window_);
  box_->setObjectName(object_name_);
  box_->setWindowTitle(title_);
  box_->setWindowModality(Qt::WindowModal);
  box_->setMinimumWidth(box_width);
  box_label_ = new QLabel(label_);
  bar_ = new QProgressBar;
  bar_->setRange(0, 0);
  auto* cancel_button = new QPushButton(tr("Cancel"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cancel_button);
  auto* column = new QVBoxLayout(box_);
  column->addWidget(box_label_);
  column->addWidget(bar_);
  column->addLayout(buttons);
  // Escape and the close control reject the box as Cancel does.
  connect(cancel_button, &QPushButton::clicked, box_, &QDialog::reject);
  connect(box_, &QDialog::rejected, this, &JobProgress::cancel);
  follow_counts();
  box_->show();
}

void JobProgress::follow_counts() {
  if (!counts_) {
    return;
  }
  const auto [done, total] = counts_();
  if (total <= 0) {
    return;
  }
  bar_->setRange(0, total);
  bar_->setValue(done);
  if (!counted_label_.isEmpty()) {
    box_label_->setText(counted_label_.arg(done).arg(total));
  }
}

void JobProgress::cancel() {
  if (finished_) {
    return;
  }
  finish();
  emit cancelled();
}

}  // namespace tavrin
