#include "app/main_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include "app/analysis_section.h"
#include "app/export_options_frame.h"
#include "app/path_text.h"
#include "app/preferences_dialog.h"
#include "app/script_drop.h"
#include "app/widget_layout.h"
#include "tavrin/script_formats.h"

namespace tavrin {

namespace {

constexpr QSize window_size(1000, 720);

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
      script_(new ScriptController(this, *dialogs_)),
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
  connect(analysis_, &AnalysisSection::compare_requested, this, &MainWindow::compare_with);
  connect_actions();
  analysis_->add_context_commands(
      {actions_.export_selected, actions_.export_sides, actions_.export_two_up_sides});
  give_tool_tips();
  auto* return_presses = new ReturnPressesButton(this);
  for (QPushButton* button : findChildren<QPushButton*>()) {
    button->installEventFilter(return_presses);
  }
  accept_script_drops(this, [this](const QString& path) { open_script(path); });
  connect_script();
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
  run(actions_.export_breakdown, &MainWindow::export_breakdown);
  run(actions_.preferences, &MainWindow::show_preferences);
  run(actions_.about, &MainWindow::show_about);
  connect(actions_.quit, &QAction::triggered, qApp, &QCoreApplication::quit);
  job_actions_ = {actions_.open, actions_.reload, actions_.export_all, actions_.export_breakdown};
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
  tip("export_sides_button",
      tr("Copy the pages of the selected scenes from the PDF script, marked for the call sheet"),
      actions_.export_sides);
  tip("export_breakdown_button",
      tr("Save each scene's length, start page, set, time of day and cast as a CSV file"),
      actions_.export_breakdown);
  tip("exit_button", tr("Quit Tavrin"), actions_.quit);
  script_field_->setToolTip(tr("Type a script's path and press Return to open it"));
}

// What the controller tells of the script and its jobs, shown.
void MainWindow::connect_script() {
  connect(script_, &ScriptController::status_changed, this, &MainWindow::set_status);
  connect(script_, &ScriptController::session_changed, this, &MainWindow::show_session);
  connect(script_, &ScriptController::reading_ended, this,
          [this](bool quiet) { restore_script_field(quiet); });
  connect(script_, &ScriptController::busy_changed, this, &MainWindow::set_busy);
  connect(script_, &ScriptController::job_ended, this, &MainWindow::job_ended);
  connect(script_, &ScriptController::changes_changed, this, &MainWindow::show_changes);
}

// The commands on the chosen rows, enabled while rows are chosen, with some parts that the filter
// takes, and no job runs.
void MainWindow::update_choice_commands() {
  const std::optional<ScriptSession>& session = script_->session();
  const SceneTableModel::PartChoice parts = analysis_->chosen_parts();
  const bool any_chosen = script_->commands_open() && !analysis_->chosen_keys().isEmpty() &&
                          (!parts.by_part || !parts.parts.empty());
  const bool sides = any_chosen && session && session->format() == ScriptFormat::pdf;
  actions_.export_selected->setEnabled(any_chosen);
  actions_.export_sides->setEnabled(sides);
  actions_.export_two_up_sides->setEnabled(sides);
  export_chosen_button_->setEnabled(any_chosen);
  export_sides_button_->setEnabled(sides);
}

MainWindow::~MainWindow() {
  // QWidget's destructor closes the window, which moves the focus: the script field would then
  // report its edit to a window that is no longer a MainWindow.
  for (QObject* child : findChildren<QObject*>()) {
    QObject::disconnect(child, nullptr, this, nullptr);
  }
  if (script_->jobs().busy() && !script_->jobs().quiet()) {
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
    if (!script_field_->hasFocus() && script_->commands_open()) {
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
  export_sides_button_ =
      command_button(tr("Export Sides..."), QStringLiteral("export_sides_button"));
  export_sides_button_->setEnabled(false);
  auto* breakdown_button =
      command_button(tr("Export Breakdown..."), QStringLiteral("export_breakdown_button"));
  auto* exit_button = command_button(tr("Exit"), QStringLiteral("exit_button"));
  connect(export_button, &QPushButton::clicked, this, &MainWindow::export_all);
  connect(export_chosen_button_, &QPushButton::clicked, this, &MainWindow::export_chosen);
  connect(export_sides_button_, &QPushButton::clicked, this, &MainWindow::export_sides);
  connect(breakdown_button, &QPushButton::clicked, this, &MainWindow::export_breakdown);
  connect(exit_button, &QPushButton::clicked, qApp, &QCoreApplication::quit);
  row->addStretch();
  for (QPushButton* button : {export_button, export_chosen_button_, export_sides_button_,
                              breakdown_button, exit_button}) {
    row->addLayout(padded(button, {5, 0, 5, 0}));
  }
  row->addStretch();
  job_widgets_.insert(job_widgets_.end(), {export_button, breakdown_button});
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
  const std::optional<ScriptSession>& session = script_->session();
  script_field_->setText(session ? to_text(session->path()) : QString());
}

// The dialog opens in the loaded script's folder, where the next script most often is.
void MainWindow::browse() {
  const std::optional<ScriptSession>& session = script_->session();
  const QString folder = session ? QFileInfo(to_text(session->path())).absolutePath() : QString();
  const QString path =
      dialogs_->choose_file_to_open(tr("Select Shooting Script"), folder, script_file_filter());
  if (!path.isEmpty()) {
    open_script(path);
  }
}

void MainWindow::open_script(const QString& path) {
  script_->read(path, false, false);
}

void MainWindow::reload() {
  script_->reload();
}

void MainWindow::export_all() {
  script_->export_scenes(options_, {}, false);
}

namespace {

std::vector<std::string> standard_texts(const QStringList& texts) {
  std::vector<std::string> converted;
  converted.reserve(static_cast<std::size_t>(texts.size()));
  for (const QString& text : texts) {
    converted.push_back(text.toStdString());
  }
  return converted;
}

}  // namespace

// Under a filter, the parts of the chosen rows that it takes: the revised ones, or those changed
// since the older draft, each file of theirs whole.
void MainWindow::export_chosen() {
  SceneTableModel::PartChoice parts = analysis_->chosen_parts();
  script_->export_scenes(options_, standard_texts(analysis_->chosen_keys()), true,
                         std::move(parts.parts), parts.whole_files);
}

void MainWindow::export_sides() {
  script_->export_sides(standard_texts(analysis_->chosen_keys_as_picked()), false,
                        analysis_->chosen_parts().parts);
}

void MainWindow::export_two_up_sides() {
  script_->export_sides(standard_texts(analysis_->chosen_keys_as_picked()), true,
                        analysis_->chosen_parts().parts);
}

// The dialog opens in the loaded script's folder, where its drafts most often are.
void MainWindow::compare_with() {
  const std::optional<ScriptSession>& session = script_->session();
  if (!session || !script_->commands_open()) {
    return;
  }
  const QString path = dialogs_->choose_file_to_open(
      tr("Compare With an Older Draft"), QFileInfo(to_text(session->path())).absolutePath(),
      script_file_filter());
  if (!path.isEmpty()) {
    script_->compare_with(path);
  }
}

void MainWindow::show_changes() {
  analysis_->show_changes(script_->changes(), script_->older_name());
  update_choice_commands();
}

void MainWindow::export_breakdown() {
  script_->export_breakdown();
}

void MainWindow::preview(const QString& key) {
  script_->preview(key);
}

void MainWindow::show_session(bool keep_choice, bool quiet) {
  analysis_->show_analysis(script_->session()->analysis(), *script_->row_facts(), *script_->parts(),
                           keep_choice);
  analysis_->show_changes(script_->changes(), script_->older_name());
  restore_script_field(quiet);
  update_option_boxes();
  update_title();
  update_choice_commands();
}

// The preferences dialog's boxes follow the loaded script too, while it is open.
void MainWindow::update_option_boxes() {
  const std::optional<ScriptSession>& session = script_->session();
  const bool numbered = !session || session->has_explicit_numbers();
  for (QCheckBox* box : numbering_boxes_) {
    box->setEnabled(numbered);
  }
  if (preferences_) {
    preferences_->follow_script(numbered, !session || session->format() == ScriptFormat::pdf);
  }
}

void MainWindow::show_preferences() {
  if (!preferences_) {
    const std::optional<ScriptSession>& session = script_->session();
    preferences_ = new PreferencesDialog(
        this, prefs_.load_options(), !session || session->has_explicit_numbers(),
        !session || session->format() == ScriptFormat::pdf, prefs_);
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
  const std::optional<ScriptSession>& session = script_->session();
  setWindowTitle(session ? tr("%1 - Tavrin").arg(to_text(session->path().filename()))
                         : tr("Tavrin"));
}

void MainWindow::set_status(const QString& text) {
  status_bar_->setText(text);
}

// A job that disables the focused widget moves the focus on; it goes back at the end, unless the
// user has put it elsewhere meanwhile.
void MainWindow::set_busy(bool busy, bool quiet) {
  update_choice_commands();
  if (quiet) {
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

QString preference_folder_failure_text(const std::filesystem::filesystem_error& failure) {
  if (failure.path1().empty()) {  // no home folder to put it in
    return MainWindow::tr("Could not create the preferences folder:\n") +
           QString::fromStdString(failure.what());
  }
  return MainWindow::tr("Could not create the preferences folder:\n%1\n\n%2")
      .arg(to_text(failure.path1()), QString::fromStdString(failure.code().message()));
}

}  // namespace tavrin
