#include "app/main_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QFrame>
#include <QFutureWatcher>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QtConcurrent/QtConcurrentRun>

#include "app/analysis_section.h"
#include "app/export_options_frame.h"
#include "app/job_progress.h"
#include "app/path_text.h"
#include "app/preferences_dialog.h"
#include "app/script_drop.h"
#include "app/widget_layout.h"
#include "tavrin/script_formats.h"

namespace tavrin {

namespace {

constexpr QSize window_size(1000, 720);
// How long the window waits after the script changes on disk before it reads it again: an editor
// saving a file may write it in several steps.
constexpr int reread_delay_ms = 300;

// Plain frames and labels on one background, labels and buttons in one font, roomy buttons.
// A widget with a style sheet of its own keeps its own font and colour.
void apply_program_looks() {
  QPalette palette = QApplication::palette();
  palette.setColor(QPalette::Window, QColor("#f0f0f0"));
  QApplication::setPalette(palette);
  qApp->setStyleSheet(QStringLiteral(R"(
    QLabel { font: 10pt "Arial"; }
    QPushButton { font: 10pt "Arial"; padding: 5px; }
  )"));
}

// Return and Enter press the button that has the focus, as Space does; outside dialogs Qt leaves
// them to the window.
class ReturnPressesButton : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        static_cast<QPushButton*>(watched)->click();
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }
};

QPushButton* command_button(const QString& text, const QString& object_name) {
  auto* button = new QPushButton(text);
  button->setObjectName(object_name);
  return button;
}

}  // namespace

MainWindow::MainWindow(std::unique_ptr<Dialogs> dialogs, bool macos)
    : dialogs_(dialogs ? std::move(dialogs) : std::make_unique<ModalDialogs>(this)),
      executable_folder_(QCoreApplication::applicationDirPath()) {
  setObjectName(QStringLiteral("main_window"));
  setWindowTitle(tr("Tavrin"));
  actions_ = build_menus(this, macos);
  options_ = prefs_.load_options();
  apply_program_looks();

  auto* content = new QFrame;
  auto* column = inner_layout<QVBoxLayout>(content, frame_inner_margin);
  column->addLayout(padded(build_import_frame(), {0, 5, 0, 5}));
  column->addLayout(padded(build_options_frame(), {0, 5, 0, 5}));
  analysis_ = new AnalysisSection;
  column->addLayout(padded(analysis_, {0, 5, 0, 5}), 1);
  column->addLayout(padded(build_button_row(), {0, 5, 0, 5}));
  column->addLayout(padded(build_status_bar(), {0, 5, 0, 0}));
  setCentralWidget(content);

  analysis_->set_grey_omitted(options_.ignore_omitted);
  connect(analysis_, &AnalysisSection::preview_requested, this, &MainWindow::preview);
  connect(analysis_, &AnalysisSection::choice_changed, this, &MainWindow::update_choice_commands);
  connect_actions();
  analysis_->add_context_commands(
      {actions_.export_selected, actions_.export_sides, actions_.export_two_up_sides});
  give_tool_tips();
  auto* return_presses = new ReturnPressesButton(this);
  for (QPushButton* button : findChildren<QPushButton*>()) {
    button->installEventFilter(return_presses);
  }
  accept_script_drops(this, [this](const QString& path) { open_script(path); });

  watcher_ = new QFileSystemWatcher(this);
  reread_timer_.setSingleShot(true);
  reread_timer_.setInterval(reread_delay_ms);
  connect(watcher_, &QFileSystemWatcher::fileChanged, &reread_timer_, qOverload<>(&QTimer::start));
  connect(watcher_, &QFileSystemWatcher::directoryChanged, &reread_timer_,
          qOverload<>(&QTimer::start));
  connect(&reread_timer_, &QTimer::timeout, this, &MainWindow::reread_if_changed);
  update_title();
  update_option_boxes();
  fit_to_screen();
}

void MainWindow::fit_to_screen() {
  const QMargins frame = frame_margins();
  const QRect outer = fitted_frame(window_size.grownBy(frame), minimumSizeHint().grownBy(frame),
                                   screen()->availableGeometry());
  if (outer != frameGeometry()) {
    resize(outer.size().shrunkBy(frame));
    move(outer.topLeft());  // the frame's corner
  }
}

QMargins MainWindow::frame_margins() const {
  const QRect outer = frameGeometry(), inner = geometry();
  const QMargins known(inner.left() - outer.left(), inner.top() - outer.top(),
                       outer.right() - inner.right(), outer.bottom() - inner.bottom());
  if (!known.isNull()) {
    return known;
  }
  return {0, style()->pixelMetric(QStyle::PM_TitleBarHeight), 0, 0};
}

// A window system tells the frame once the window shows, or later when a window manager puts its
// frame round it: the window is fitted again with that frame, once.
void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  QTimer::singleShot(0, this, &MainWindow::check_frame);
}

void MainWindow::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  check_frame();
}

void MainWindow::check_frame() {
  if (frame_checked_ || !isVisible() || frameGeometry() == geometry()) {
    return;
  }
  frame_checked_ = true;
  fit_to_screen();
}

void MainWindow::connect_actions() {
  const auto run = [this](QAction* action, void (MainWindow::*command)()) {
    connect(action, &QAction::triggered, this, command);
  };
  run(actions_.open, &MainWindow::browse);
  run(actions_.reload, &MainWindow::reload);
  run(actions_.export_all, &MainWindow::export_all);
  run(actions_.export_selected, &MainWindow::export_chosen);
  run(actions_.export_sides, &MainWindow::export_sides);
  run(actions_.export_two_up_sides, &MainWindow::export_two_up_sides);
  run(actions_.preferences, &MainWindow::show_preferences);
  run(actions_.about, &MainWindow::show_about);
  connect(actions_.quit, &QAction::triggered, qApp, &QCoreApplication::quit);
  job_actions_ = {actions_.open, actions_.reload, actions_.export_all};
  update_choice_commands();
}

// Tool tips tell the keys of the buttons' commands, which no menu shows outside macOS.
void MainWindow::give_tool_tips() {
  const auto tip = [this](const char* name, const QString& text, const QAction* action) {
    findChild<QPushButton*>(QLatin1String(name))->setToolTip(with_shortcut(text, action));
  };
  tip("browse_button", tr("Choose a script to open"), actions_.open);
  tip("export_button", tr("Write every scene of the script into its own file"),
      actions_.export_all);
  tip("export_selected_button",
      tr("Write the selected scenes into their own files, in a folder you choose"),
      actions_.export_selected);
  tip("exit_button", tr("Quit Tavrin"), actions_.quit);
  script_field_->setToolTip(tr("Type a script's path and press Return to open it"));
}

// The commands on the chosen rows, enabled while rows are chosen and no job runs.
void MainWindow::update_choice_commands() {
  const bool any_chosen = commands_open() && !analysis_->chosen_keys().isEmpty();
  const bool sides = any_chosen && session_ && session_->format() == ScriptFormat::pdf;
  actions_.export_selected->setEnabled(any_chosen);
  actions_.export_sides->setEnabled(sides);
  actions_.export_two_up_sides->setEnabled(sides);
  export_chosen_button_->setEnabled(any_chosen);
}

MainWindow::~MainWindow() {
  // A worker still reading or exporting for the window stops: nothing would show what it gives.
  if (job_stop_) {
    *job_stop_ = true;
  }
  // QWidget's destructor closes the window, which moves the focus: the script field would then
  // report its edit to a window that is no longer a MainWindow.
  for (QObject* child : findChildren<QObject*>()) {
    QObject::disconnect(child, nullptr, this, nullptr);
  }
  if (busy_ && !job_quiet_) {
    QApplication::restoreOverrideCursor();
  }
}

QWidget* MainWindow::build_import_frame() {
  auto* frame = new QGroupBox(tr("Import File"));
  auto* grid = inner_layout<QGridLayout>(frame, frame_inner_margin);
  script_field_ = new QLineEdit;
  script_field_->setObjectName(QStringLiteral("script_field"));
  script_field_->setAcceptDrops(false);  // a file dropped here opens it, like one dropped elsewhere
  // Return opens what was typed; leaving the field without opening puts the loaded path back.
  connect(script_field_, &QLineEdit::returnPressed, this, [this] {
    if (!script_field_->text().isEmpty()) {
      open_script(script_field_->text());
    }
  });
  // A job that disables the field takes its focus too: the path being read stays until the job
  // ends.
  connect(script_field_, &QLineEdit::editingFinished, this, [this] {
    if (!script_field_->hasFocus() && commands_open()) {
      restore_script_field();
    }
  });
  auto* browse_button = command_button(tr("Browse..."), QStringLiteral("browse_button"));
  connect(browse_button, &QPushButton::clicked, this, &MainWindow::browse);
  grid->addLayout(
      padded(new QLabel(tr("Shooting Script:")), {5, 2, 5, 2}, Qt::AlignLeft | Qt::AlignVCenter), 0,
      0);
  grid->addLayout(padded(script_field_, {5, 2, 5, 2}, Qt::AlignVCenter), 0, 1);
  grid->addLayout(padded(browse_button, {5, 0, 5, 0}, Qt::AlignCenter), 0, 2);
  grid->setColumnStretch(1, 1);
  job_widgets_.insert(job_widgets_.end(), {script_field_, browse_button});
  return frame;
}

QWidget* MainWindow::build_options_frame() {
  const ExportOptionsFrame built = build_export_options_frame(
      options_, [this] { analysis_->set_grey_omitted(options_.ignore_omitted); });
  numbering_boxes_ = built.numbering_boxes;
  return built.frame;
}

QWidget* MainWindow::build_button_row() {
  auto* strip = new QFrame;
  auto* row = inner_layout<QHBoxLayout>(strip, 0);
  auto* export_button = command_button(tr("Export Files"), QStringLiteral("export_button"));
  export_chosen_button_ =
      command_button(tr("Export Selected Scenes"), QStringLiteral("export_selected_button"));
  export_chosen_button_->setEnabled(false);
  auto* exit_button = command_button(tr("Exit"), QStringLiteral("exit_button"));
  connect(export_button, &QPushButton::clicked, this, &MainWindow::export_all);
  connect(export_chosen_button_, &QPushButton::clicked, this, &MainWindow::export_chosen);
  connect(exit_button, &QPushButton::clicked, qApp, &QCoreApplication::quit);
  row->addStretch();
  for (QPushButton* button : {export_button, export_chosen_button_, exit_button}) {
    row->addLayout(padded(button, {5, 0, 5, 0}));
  }
  row->addStretch();
  job_widgets_.push_back(export_button);
  return strip;
}

QLabel* MainWindow::build_status_bar() {
  status_bar_ = new QLabel(tr("Ready"));
  status_bar_->setObjectName(QStringLiteral("status_bar"));
  status_bar_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  status_bar_->setMargin(2);
  return status_bar_;
}

// Setting the text ends an edit: isModified() tells that the user has typed since.
void MainWindow::restore_script_field(bool keep_typing) {
  if (keep_typing && script_field_->isModified()) {
    return;
  }
  script_field_->setText(session_ ? to_text(session_->path()) : QString());
}

// The dialog opens in the loaded script's folder, where the next script most often is.
void MainWindow::browse() {
  const QString folder = session_ ? QFileInfo(to_text(session_->path())).absolutePath() : QString();
  const QString path =
      dialogs_->choose_file_to_open(tr("Select Shooting Script"), folder, script_file_filter());
  if (!path.isEmpty()) {
    open_script(path);
  }
}

void MainWindow::open_script(const QString& path) {
  read_script(path, false, false);
}

void MainWindow::reload() {
  if (session_) {
    read_script(to_text(session_->path()), true, false);
  }
}

// Not while a job runs, nor under an open message box or dialog: after them.
void MainWindow::reread_if_changed() {
  if (!session_) {
    return;
  }
  if (busy_ || QApplication::activeModalWidget() != nullptr) {
    reread_timer_.start();
    return;
  }
  if (session_->is_stale()) {
    read_script(to_text(session_->path()), true, true);
  }
}

// A quiet reading, started by a change on disk, reports no failure: the window keeps the script as
// it was read, and the next command on it reads it again and reports.
void MainWindow::read_script(const QString& path, bool keep_choice, bool quiet) {
  if (!take_worker()) {
    return;
  }
  set_status(tr("Reading..."));
  run_job(
      [this, path, keep_choice, quiet](const StopRequest& stop) -> std::function<void()> {
        try {
          return [this, session = ScriptSession(to_path(path), stop), keep_choice, quiet] {
            set_status(tr("Ready"));
            adopt(session, keep_choice, quiet);
          };
        } catch (const std::exception& failure) {
          return [this, failure = failure_text(failure), quiet] {
            restore_script_field(quiet);
            watch_script();
            if (quiet) {
              set_status(tr("Ready"));
              return;
            }
            set_status(tr("Error"));
            show_error(tr("Failed to analyze script:\n") + failure);
          };
        }
      },
      quiet ? nullptr : reading_progress(path, tr("Open")), quiet);
}

JobProgress* MainWindow::reading_progress(const QString& path, const QString& title) {
  auto* progress = new JobProgress(this, QStringLiteral("read_progress"), title,
                                   tr("Reading %1...").arg(QFileInfo(path).fileName()));
  connect(progress, &JobProgress::cancelled, this, &MainWindow::drop_job);
  return progress;
}

void MainWindow::adopt(ScriptSession session, bool keep_choice, bool quiet) {
  session_ = std::move(session);
  analysis_->show_analysis(session_->analysis(), keep_choice);
  restore_script_field(quiet);
  update_option_boxes();
  update_title();
  update_choice_commands();
  watch_script();
}

// An editor that saves by replacing the file leaves the watcher watching nothing, so the path is
// watched anew after every reading. While the file is missing its folder is watched instead, which
// tells when the file is back.
void MainWindow::watch_script() {
  const QStringList watched = watcher_->files() + watcher_->directories();
  if (!watched.isEmpty()) {
    watcher_->removePaths(watched);
  }
  if (session_) {
    const QString path = to_text(session_->path());
    if (!watcher_->addPath(path)) {
      watcher_->addPath(QFileInfo(path).absolutePath());
    }
  }
}

// The preferences dialog's boxes follow the loaded script too, while it is open.
void MainWindow::update_option_boxes() {
  const bool numbered = !session_ || session_->has_explicit_numbers();
  for (QCheckBox* box : numbering_boxes_) {
    box->setEnabled(numbered);
  }
  if (preferences_) {
    preferences_->follow_script(numbered, !session_ || session_->format() == ScriptFormat::pdf);
  }
}

void MainWindow::show_preferences() {
  if (!preferences_) {
    preferences_ = new PreferencesDialog(
        this, prefs_.load_options(), !session_ || session_->has_explicit_numbers(),
        !session_ || session_->format() == ScriptFormat::pdf, prefs_);
    // The window has no box of its own for this option: it takes the saved value at once.
    connect(preferences_, &PreferencesDialog::saved, this,
            [this](const ExportOptions& saved) { options_.pdf_files = saved.pdf_files; });
    share_program_shortcuts(actions_, preferences_);
    preferences_->show();
  }
  preferences_->raise();
  preferences_->activateWindow();
}

void MainWindow::update_title() {
  setWindowTitle(session_ ? tr("%1 - Tavrin").arg(to_text(session_->path().filename()))
                          : tr("Tavrin"));
}

void MainWindow::set_status(const QString& text) {
  status_bar_->setText(text);
}

// A job that disables the focused widget moves the focus on; it goes back at the end, unless the
// user has put it elsewhere meanwhile.
void MainWindow::set_busy(bool busy) {
  busy_ = busy;
  update_choice_commands();
  if (job_quiet_) {
    return;
  }
  if (busy) {
    focus_before_job_ = focusWidget();
  }
  for (QWidget* widget : job_widgets_) {
    widget->setEnabled(!busy);
  }
  for (QAction* action : job_actions_) {
    action->setEnabled(!busy);
  }
  if (busy) {
    focus_during_job_ = focusWidget();
    QApplication::setOverrideCursor(Qt::BusyCursor);
    return;
  }
  if (focus_before_job_ && focusWidget() == focus_during_job_) {
    focus_before_job_->setFocus();
  }
  QApplication::restoreOverrideCursor();
}

bool MainWindow::take_worker() {
  if (busy_ && job_quiet_) {
    drop_job();
  }
  return !busy_;
}

// A dropped job's worker may still run while a new job starts, or after the window has closed:
// the work holds only copies, and what it answers runs only if the job is still the window's.
void MainWindow::run_job(Job work, JobProgress* progress, bool quiet) {
  job_quiet_ = quiet;
  set_busy(true);
  auto* watcher = new QFutureWatcher<std::function<void()>>(this);
  job_ = watcher;
  job_progress_ = progress;
  auto stop = std::make_shared<std::atomic<bool>>(false);
  job_stop_ = stop;
  connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
    watcher->deleteLater();
    if (job_ != watcher) {
      return;
    }
    end_job();
    watcher->result()();
    emit job_ended();
  });
  watcher->setFuture(QtConcurrent::run(
      [work = std::move(work), stop] { return work([stop] { return stop->load(); }); }));
}

void MainWindow::end_job() {
  job_ = nullptr;
  if (job_progress_) {
    job_progress_->finish();
    job_progress_->deleteLater();
  }
  set_busy(false);
  job_quiet_ = false;
}

void MainWindow::stop_job() {
  if (job_ && job_stop_) {
    *job_stop_ = true;
  }
}

void MainWindow::drop_job() {
  if (!job_) {
    return;
  }
  *job_stop_ = true;
  const bool quiet = job_quiet_;
  end_job();
  restore_script_field(quiet);
  watch_script();
  set_status(tr("Ready"));
  emit job_ended();
}

void MainWindow::show_error(const QString& text) {
  dialogs_->show_message(MessageKind::error, tr("Error"), text);
}

void MainWindow::show_job_failure(const QString& failure) {
  set_status(tr("Error"));
  show_error(tr("An error occurred:\n") + failure);
}

QString failure_text(const std::exception& failure) {
  return QString::fromStdString(failure.what());
}

QString preference_folder_failure_text(const std::filesystem::filesystem_error& failure) {
  if (failure.path1().empty()) {  // no home folder to put it in
    return MainWindow::tr("Could not create the preferences folder:\n") +
           QString::fromStdString(failure.what());
  }
  return MainWindow::tr("Could not create the preferences folder:\n%1\n\n%2")
      .arg(to_text(failure.path1()), QString::fromStdString(failure.code().message()));
}

}  // namespace tavrin
