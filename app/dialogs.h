#pragma once

#include <QString>
#include <QStringList>

#include "app/sides_dialog.h"

class QWidget;

namespace tavrin {

enum class MessageKind { error, warning, information };

// The window's one way to show message boxes and the file-open dialog and to open a folder. The
// program uses modal Qt dialogs; tests put in their own answers and read what would have been
// shown.
class Dialogs {
 public:
  virtual ~Dialogs() = default;

  // Returns once the user has closed the box, which stands over the main window.
  virtual void show_message(MessageKind kind, const QString& title, const QString& text) = 0;

  // The same over another window of the program, such as an open dialog.
  virtual void show_message_over(QWidget* parent, MessageKind kind, const QString& title,
                                 const QString& text) = 0;

  // The box over the main window with a second button beside "OK", which stays the default.
  // Answers whether the user closed it with that button.
  virtual bool show_message_offering(MessageKind kind, const QString& title, const QString& text,
                                     const QString& button) = 0;

  // Opens the folder, given by its absolute path, in the system's file manager. False when the
  // system found no program to open it.
  virtual bool open_folder(const QString& path) = 0;

  // The chosen file's path, or an empty text when the user cancels. The dialog opens in the folder,
  // or where it last was when the folder is empty. Filters are in Qt's form, separated by ";;",
  // the first one selected.
  virtual QString choose_file_to_open(const QString& title, const QString& folder,
                                      const QString& filters) = 0;

  // The path to save to, the suggested one offered first, or an empty text when the user
  // cancels. The dialog asks before an existing file is replaced.
  virtual QString choose_file_to_save(const QString& title, const QString& suggested,
                                      const QString& filters) = 0;

  // The folder chosen, the suggested one offered first, or an empty text when the user cancels.
  // The suggested folder is taken as it stands, also when it does not exist yet.
  virtual QString choose_folder(const QString& title, const QString& suggested) = 0;

  // The settings of sides (SidesDialog), filled in with these; false when the user cancels.
  virtual bool edit_sides_settings(SidesSettings& settings, const QStringList& characters) = 0;
};

// Shows a message box over the window until the user closes it, with "OK" the default button
// and the one that Escape presses. The text is plain, never markup, and can be selected and copied
// with the mouse, so that a path or a failure in it can be pasted elsewhere.
void show_message_box(QWidget* parent, MessageKind kind, const QString& title, const QString& text);

// The warning shown when a script has no scene heading that Tavrin reads: the forms it reads.
QString no_scenes_text();

// The file-open dialog's filters in Qt's form, separated by ";;": first all scripts, then one per
// format, plain text first, then all files.
QString script_file_filter();

// The error shown when the system could not show the folder, given by its absolute path: why,
// and the path for the user to go to by hand.
QString folder_not_shown_text(const QString& path);

// Message boxes (show_message_box) and the file dialogs of the program. The folder is chosen in a
// dialog of its own that offers the suggested folder, ready to take with Return, beside
// "Choose...", which opens the system's folder dialog: that dialog takes only a folder that
// exists, and the suggested one is often still to be made by the export.
class ModalDialogs : public Dialogs {
 public:
  explicit ModalDialogs(QWidget* parent) : parent_(parent) {}

  void show_message(MessageKind kind, const QString& title, const QString& text) override;
  void show_message_over(QWidget* parent, MessageKind kind, const QString& title,
                         const QString& text) override;
  bool show_message_offering(MessageKind kind, const QString& title, const QString& text,
                             const QString& button) override;
  bool open_folder(const QString& path) override;
  QString choose_file_to_open(const QString& title, const QString& folder,
                              const QString& filters) override;
  QString choose_file_to_save(const QString& title, const QString& suggested,
                              const QString& filters) override;
  QString choose_folder(const QString& title, const QString& suggested) override;
  bool edit_sides_settings(SidesSettings& settings, const QStringList& characters) override;

 private:
  QWidget* parent_;
};

}  // namespace tavrin
