/*
 * Builds the main window and carries out the commands that open and analyse a script and show the
 * preferences. The file dialog and a drop both lead to open_script, which stores the path and
 * calls analyze_script; reloading calls analyze_script alone. A successful analysis replaces the
 * rows, warnings and flags together and then refreshes the widgets. The flags has_explicit_numbers
 * and input_is_pdf decide which options can be used, both in the main window and in an open
 * preferences window.
 */
#include "app/tavrin_app.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>

#include <array>
#include <fstream>
#include <string_view>

#include "app/export_options_frame.h"
#include "app/path_text.h"
#include "app/scene_list.h"
#include "app/script_drop.h"
#include "app/widget_layout.h"
#include "engine/script_format.h"

namespace tavrin {

namespace {

constexpr QSize window_size(1000, 720);

// Whether the script begins as a PDF does.
bool is_pdf(const std::filesystem::path& script) {
  // A file that cannot be opened reads as zero bytes, and one shorter than five bytes gives just
  // what it has; gcount keeps the unused zeros of head out of the test.
  std::ifstream file(script, std::ios::binary);
  std::array<char, 5> head{};
  file.read(head.data(), head.size());
  return script_format(script,
                       std::string_view(head.data(), static_cast<std::size_t>(file.gcount()))) ==
         ScriptFormat::pdf;
}

// Plain frames and labels on one background, labels and buttons in one font, roomy buttons.
// A widget with a style sheet of its own keeps its own font and colour.
void apply_program_looks() {
  // Starting from the current palette changes the window background alone and keeps the other
  // colours.
  QPalette palette = QApplication::palette();
  palette.setColor(QPalette::Window, QColor("#f0f0f0"));
  QApplication::setPalette(palette);
  qApp->setStyleSheet(QStringLiteral(R"(
    QLabel { font: 10pt "Arial"; }
    QPushButton { font: 10pt "Arial"; padding: 5px; }
  )"));
}

// No warnings give an empty text; the two warnings "a" and "b" give "Warning: a; b".
QString warnings_text(const std::vector<std::string>& warnings) {
  QStringList sentences;
  for (const std::string& warning : warnings) {
    sentences.append(QString::fromStdString(warning));
  }
  return sentences.isEmpty() ? QString() : QStringLiteral("Warning: ") + sentences.join("; ");
}

}  // namespace

// The order of the steps matters: prefs_manager must exist before load_start_options reads from
// it, and the options must be loaded before setup_ui passes them to the options frame. The boxes
// exist only after setup_ui, so update_checkbox_states comes last; has_explicit_numbers starts as
// true, which leaves them enabled until a script says otherwise.
TavrinApp::TavrinApp(QMainWindow* main_window, std::unique_ptr<Dialogs> message_dialogs,
                     bool on_macos)
    : root(main_window),
      dialogs(message_dialogs ? std::move(message_dialogs)
                              : std::make_unique<ModalDialogs>(main_window)),
      macos(on_macos) {
  root->setWindowTitle(QStringLiteral("Tavrin"));
  root->resize(window_size);
  root->move(centred_origin(root->screen()->size(), window_size));
  setup_menu_bar();
  // The state fields already hold their start values; the options now come from the preferences.
  prefs_manager = std::make_unique<PreferencesManager>();
  load_start_options();
  status_var.set(QStringLiteral("Ready"));
  setup_ui();
  update_checkbox_states();
}

void TavrinApp::setup_menu_bar() {
  program_actions = build_menus(root, macos);
  // Connects an action to a member function of this class. With root as context the connection
  // ends when the window is destroyed, but the lambda holds `this`, so the TavrinApp must live as
  // long as the actions can fire.
  const auto run = [this](QAction* action, auto command) {
    QObject::connect(action, &QAction::triggered, root, [this, command] { (this->*command)(); });
  };
  run(program_actions.open, &TavrinApp::select_input_file);
  run(program_actions.reload, &TavrinApp::analyze_script);
  run(program_actions.export_all, &TavrinApp::process_script);
  run(program_actions.export_selected, &TavrinApp::process_selected_scenes);
  run(program_actions.export_sides, &TavrinApp::export_sides);
  run(program_actions.preferences, &TavrinApp::show_preferences);
  run(program_actions.about, &TavrinApp::show_about);
  QObject::connect(program_actions.quit, &QAction::triggered, qApp, &QCoreApplication::quit);
  export_selected_actions.append(program_actions.export_selected);
}

void TavrinApp::share_program_shortcuts(QWidget* window) const {
  // The qualifier is needed: inside the class the plain name finds this member function, which
  // hides the free function of the same name.
  tavrin::share_program_shortcuts(program_actions, window);
}

void TavrinApp::load_start_options() {
  const ExportOptions stored = prefs_manager->load_options();
  ignore_omitted = stored.ignore_omitted ? 1 : 0;
  bundle_multipart = stored.bundle_multipart ? 1 : 0;
  bundle_lettered = stored.bundle_lettered ? 1 : 0;
  group_folders = stored.group_folders ? 1 : 0;
  pdf_files = stored.pdf_files ? 1 : 0;
}

// The calls run in the order of the window from top to bottom. The analysis frame is given the
// parent widget instead of being returned, so the column layout must already be set on content
// when it is built.
void TavrinApp::setup_ui() {
  apply_program_looks();
  auto* content = new QFrame;
  auto* column = inner_layout<QVBoxLayout>(content, frame_inner_margin);
  column->addLayout(padded(create_import_frame(), {0, 5, 0, 5}));
  column->addLayout(padded(create_export_options_frame(), {0, 5, 0, 5}));
  _create_analysis_frame(content);
  column->addLayout(padded(create_button_row(), {0, 5, 0, 5}));

  auto* status_bar = new QLabel;
  status_bar->setObjectName(QStringLiteral("status_bar"));
  status_bar->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  status_bar->setMargin(2);
  bind_label(status_bar, status_var);
  column->addLayout(padded(status_bar, {0, 5, 0, 0}));

  // Until here content has no parent; the main window now takes ownership of it and of the widgets
  // inside.
  root->setCentralWidget(content);
  accept_script_drops(root, [this](const QString& path) { open_script(path); });
}

QWidget* TavrinApp::create_import_frame() {
  auto* frame = new QGroupBox(QStringLiteral("Import File"));
  auto* grid = inner_layout<QGridLayout>(frame, frame_inner_margin);
  input_entry = new QLineEdit;
  input_entry->setAcceptDrops(false);  // a file dropped here opens it, like one dropped elsewhere
  auto* browse = new QPushButton(QStringLiteral("Browse..."));
  QObject::connect(browse, &QPushButton::clicked, root, [this] { select_input_file(); });
  grid->addLayout(padded(new QLabel(QStringLiteral("Shooting Script:")), {5, 2, 5, 2},
                         Qt::AlignLeft | Qt::AlignVCenter),
                  0, 0);
  grid->addLayout(padded(input_entry, {5, 2, 5, 2}, Qt::AlignVCenter), 0, 1);
  grid->addLayout(padded(browse, {5, 0, 5, 0}, Qt::AlignCenter), 0, 2);
  // The path entry's column takes the spare width, while the label and the button keep theirs.
  grid->setColumnStretch(1, 1);
  return frame;
}

// Three of the boxes are kept as members because update_checkbox_states enables and disables them
// with the script; group_folders does not depend on it.
QWidget* TavrinApp::create_export_options_frame() {
  const ExportOptionsFrame options =
      build_export_options_frame(ignore_omitted, bundle_multipart, bundle_lettered, group_folders,
                                 [this] { on_ignore_omitted_changed(); });
  ignore_omitted_check = options.ignore_omitted_check;
  bundle_multipart_check = options.bundle_multipart_check;
  bundle_lettered_check = options.bundle_lettered_check;
  return options.frame;
}

QWidget* TavrinApp::create_button_row() {
  auto* strip = new QFrame;
  auto* row = inner_layout<QHBoxLayout>(strip, 0);
  auto* export_button = new QPushButton(QStringLiteral("Export Files"));
  auto* exit_button = new QPushButton(QStringLiteral("Exit"));
  QObject::connect(export_button, &QPushButton::clicked, root, [this] { process_script(); });
  QObject::connect(exit_button, &QPushButton::clicked, qApp, &QCoreApplication::quit);
  // Equal stretches before and after the two buttons keep them centred.
  row->addStretch();
  row->addLayout(padded(export_button, {5, 0, 5, 0}));
  row->addLayout(padded(exit_button, {5, 0, 5, 0}));
  row->addStretch();
  return strip;
}

void TavrinApp::select_input_file() {
  const QString path = dialogs->choose_file_to_open(QStringLiteral("Select Shooting Script"),
                                                    QString::fromStdString(script_file_filter()));
  // An empty path means that nothing was chosen; the loaded script then stays as it is.
  if (!path.isEmpty()) {
    open_script(path);
  }
}

// input_file must be set before the analysis, which takes its path from there and not from the
// entry's text.
void TavrinApp::open_script(const QString& path) {
  input_file = path;
  input_entry->setText(path);
  analyze_script();
}

void TavrinApp::analyze_script() {
  // With an error code, exists does not throw: a path that cannot be examined counts as missing,
  // and the method returns without a message.
  std::error_code no_answer;
  if (input_file.isEmpty() || !std::filesystem::exists(to_path(input_file), no_answer)) {
    return;
  }
  // The result goes into a local first, so when analyze_file throws, the rows, warnings and flags
  // of the previous analysis are still whole.
  ScriptAnalysis analysis;
  try {
    analysis = analyze_file(to_path(input_file));
  } catch (const std::exception& failure) {
    show_error(QStringLiteral("Failed to analyze script:\n") +
               QString::fromStdString(failure.what()));
    return;
  }
  has_explicit_numbers = analysis.has_explicit_numbers;
  all_tree_items = std::move(analysis.rows);
  analysis_warnings.set(warnings_text(analysis.warnings));
  // Must be set before update_checkbox_states below, which passes it on to an open preferences
  // window through pdf_options_apply.
  input_is_pdf = is_pdf(to_path(input_file));
  if (analysis_tree != nullptr) {
    analysis_tree->clear();  // rows picked in the script as it was are not carried over
  }
  on_search_changed();
  update_analysis_info();
  update_checkbox_states();
}

// A script without explicit scene numbers disables the three boxes but leaves their ticks alone,
// so the choices are still there when a numbered script follows. Boxes not yet built are skipped.
void TavrinApp::update_checkbox_states() {
  const bool enabled = has_explicit_numbers;
  const auto give_state = [enabled](std::initializer_list<QCheckBox*> boxes) {
    for (QCheckBox* box : boxes) {
      if (box != nullptr) {
        box->setEnabled(enabled);
      }
    }
  };
  give_state({ignore_omitted_check, bundle_multipart_check, bundle_lettered_check});
  if (prefs_window) {
    prefs_window->follow_script(has_explicit_numbers, pdf_options_apply());
  }
}

// input_is_pdf is false until a first analysis, so the test for an empty input_file is what makes
// the PDF options available at the start.
bool TavrinApp::pdf_options_apply() const {
  return input_file.isEmpty() || input_is_pdf;
}

// At most one preferences window exists at a time: prefs_window is a QPointer, which turns null
// once the dialog is deleted, and while it is set a further call just brings that window to the
// front.
void TavrinApp::show_preferences() {
  if (!prefs_window) {
    // The dialog starts from the stored options, not from the boxes in the main window, which may
    // have been changed since without being saved.
    prefs_window = new PreferencesDialog(root, prefs_manager->load_options(), has_explicit_numbers,
                                         pdf_options_apply(), *prefs_manager);
    // The window has no box of its own for this option: it takes the saved value at once.
    QObject::connect(prefs_window, &PreferencesDialog::saved, root,
                     [this](const ExportOptions& saved) { pdf_files = saved.pdf_files ? 1 : 0; });
    share_program_shortcuts(prefs_window);
    prefs_window->show();
  }
  prefs_window->raise();
  prefs_window->activateWindow();
}

void TavrinApp::close_preferences() {
  if (prefs_window) {
    prefs_window->close();
  }
}

void TavrinApp::show_error(const QString& text) {
  dialogs->show_message(MessageKind::error, QStringLiteral("Error"), text);
}

void TavrinApp::show_failure(const QString& description) {
  show_error(QStringLiteral("An error occurred:\n") + description);
}

// path1 is the folder that failed. The system's message is taken from code() because what() may
// repeat the path, which the text already shows.
QString preference_folder_failure_text(const std::filesystem::filesystem_error& failure) {
  if (failure.path1().empty()) {  // no home folder to put it in
    return QStringLiteral("Could not create the preferences folder:\n") +
           QString::fromStdString(failure.what());
  }
  // The arg call with two texts fills both places in one pass, so a folder name that itself
  // contains "%2" is left as it is.
  return QStringLiteral("Could not create the preferences folder:\n%1\n\n%2")
      .arg(to_text(failure.path1()), QString::fromStdString(failure.code().message()));
}

}  // namespace tavrin
