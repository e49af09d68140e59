/*
 * Checks the windows that show the text of one scene, at two levels. ScenePreview opens them
 * through the running app, by mouse, keys or menu; PreviewWindow calls show_scene_preview()
 * directly with a plain widget as the main window and script sessions of its own. Both find the
 * previews among the main window's children by object name. A closed preview remains such a child
 * until its deferred deletion is handled, so tests that count windows handle that event or delete
 * the preview themselves.
 */
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFontMetrics>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

#include <functional>
#include <stdexcept>

#include "app/path_text.h"
#include "app/scene_list.h"
#include "app/scene_preview.h"
#include "tests/app/app_fixture.h"

namespace tavrin::testing {
namespace {

// Rows: 1, 2 (parts 2 and 2A, which the export cuts apart from the analysis's grouping), 3
// omitted. The last line ends with a line break.
const QByteArray numbered_script =
    "PILOT\n\n"
    "1 INT. KITCHEN - DAY 1\nSteam.\n\n"
    "2 EXT. GARDEN - NIGHT 2\nRain.\n"
    "3 OMITTED 3\n"
    "2A EXT. GARDEN - LATER 2A\nA door slams.\n";

// There is no line break at the end, unlike in the numbered script, so the last scene's text must
// end with "Rain." and nothing after it.
const QByteArray unnumbered_script = "TITLE\nINT -- KITCHEN -- DAY\nSteam.\nEXT -- GARDEN\nRain.";

class ScenePreview : public AppTest {
 protected:
  void SetUp() override {
    start_app();
    show_main_window();
  }

  QList<QPlainTextEdit*> previews() const {
    return root_->findChildren<QPlainTextEdit*>("scene_preview");
  }
  // A function that returns a value cannot use ASSERT, so a wrong count is recorded and the test
  // goes on. value(0) gives null for an empty list, which is why callers assert that the result is
  // not null.
  QPlainTextEdit* only_preview() const {
    const QList<QPlainTextEdit*> open = previews();
    EXPECT_EQ(open.size(), 1);
    return open.value(0);
  }

  // A line of the text is one block, and a block is made of fragments of equal format. One bold
  // fragment is enough to list the line, and the break keeps a line with several from being listed
  // twice.
  static QStringList bold_lines(const QPlainTextEdit* preview) {
    QStringList lines;
    for (QTextBlock block = preview->document()->begin(); block.isValid(); block = block.next()) {
      for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
        if (fragment.fragment().charFormat().fontWeight() == QFont::Bold) {
          lines << block.text();
          break;
        }
      }
    }
    return lines;
  }

  // close() only schedules the deletion. Sending the deferred-delete events carries it out at
  // once, so that the next previews() no longer finds these windows.
  static void close_all(const QList<QPlainTextEdit*>& windows) {
    for (QPlainTextEdit* window : windows) {
      window->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
};

TEST_F(ScenePreview, ShowsTheRowsPartsAsTheExportCutsThem) {
  // A part's text leaves out the line break before the next heading, and parts are joined by an
  // empty line. Scene 1 is followed by an empty line in the script and so keeps one break after
  // "Steam."; part 2 ends at "Rain." and 2A follows after two breaks. The OMITTED line between
  // them goes to row 3. "12 EXTRAS cross" starts with a number but is no heading, so it stays in
  // scene 3.
  const struct {
    const char* name;
    QByteArray script;
    QString key;
    QString text;
    QStringList headings;
  } cases[] = {
      {"parts joined in line order",
       numbered_script,
       "2",
       "2 EXT. GARDEN - NIGHT 2\nRain.\n\n2A EXT. GARDEN - LATER 2A\nA door slams.\n",
       {"2 EXT. GARDEN - NIGHT 2", "2A EXT. GARDEN - LATER 2A"}},
      {"one part, its empty line kept",
       numbered_script,
       "1",
       "1 INT. KITCHEN - DAY 1\nSteam.\n",
       {"1 INT. KITCHEN - DAY 1"}},
      {"an omitted row while omitted scenes are ignored",
       numbered_script,
       "3",
       "3 OMITTED 3",
       {"3 OMITTED 3"}},
      {"auto-numbering", unnumbered_script, "2", "EXT -- GARDEN\nRain.", {"EXT -- GARDEN"}},
      {"conventional headings",
       "TITLE\nINT. KITCHEN - DAY\nSteam.\nEXT. GARDEN - NIGHT\nRain.",
       "2",
       "EXT. GARDEN - NIGHT\nRain.",
       {"EXT. GARDEN - NIGHT"}},
      {"a line of action that begins with a number",
       "3 INT. STATION 3\n12 EXTRAS cross to the train.\n4 EXT. TRAIN 4\n",
       "3",
       "3 INT. STATION 3\n12 EXTRAS cross to the train.",
       {"3 INT. STATION 3"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    choose_script(write_file("pilot.txt", c.script));
    double_click_row(c.key);
    QPlainTextEdit* preview = only_preview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->windowTitle(), "Scene " + c.key + " - pilot.txt");
    EXPECT_EQ(preview->toPlainText(), c.text);
    EXPECT_EQ(bold_lines(preview), c.headings);
    // The next case expects exactly one preview, so this one has to be gone by then.
    close_all(previews());
  }
  EXPECT_TRUE(dialogs_->shown.empty());
}

TEST_F(ScenePreview, OpensFromDoubleClickReturnAndTheContextMenu) {
  choose_script(write_file("pilot.txt", numbered_script));
  const struct {
    const char* name;
    std::function<void()> open;
  } ways[] = {
      {"double click", [this] { double_click_row("2"); }},
      {"Return",
       [this] {
         click_row("2");
         QTest::keyClick(scene_list(), Qt::Key_Return);
       }},
      {"context menu",
       [this] {
         QMenu* menu = open_scene_list_menu("2");
         // A failed ASSERT leaves the lambda, not the test. The loop below then finds no preview
         // and stops there.
         ASSERT_NE(menu, nullptr);
         choose_menu_entry(menu, menu->actions()[0]);
       }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    // Row 1 is selected first, so each way has to get to row 2 by itself and cannot profit from
    // the selection of the way before.
    click_row("1");
    way.open();
    QPlainTextEdit* preview = only_preview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->windowTitle(), "Scene 2 - pilot.txt");
    close_all({preview});
  }
}

TEST_F(ScenePreview, IsAReadOnlyWindowOfItsOwnThatEscapeCloses) {
  choose_script(write_file("pilot.txt", numbered_script));
  double_click_row("1");
  double_click_row("2");
  ASSERT_EQ(previews().size(), 2);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  // The guarded pointer turns null when the window is deleted, which is how the test later sees
  // that Escape did more than hide it.
  const QPointer<QPlainTextEdit> preview = previews().last();
  EXPECT_TRUE(preview->isWindow());
  EXPECT_TRUE(preview->isVisible());
  EXPECT_TRUE(preview->isReadOnly());
  const QFontMetrics metrics(preview->font());  // fixed pitch: "i" as wide as "M"
  EXPECT_EQ(metrics.horizontalAdvance('i'), metrics.horizontalAdvance('M'));

  // The key presses below are meant for the active window, so the test waits until the preview is
  // that.
  preview->activateWindow();
  ASSERT_TRUE(becomes_active(preview));
  // With the whole text selected, the X would replace it in an editable window. Here the selection
  // survives and Ctrl+C copies the full scene.
  QTest::keyClick(preview, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(preview, Qt::Key_X);  // read-only: typing changes nothing
  QTest::keyClick(preview, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), preview->toPlainText());
  EXPECT_TRUE(preview->toPlainText().startsWith("2 EXT. GARDEN"));

  QTest::keyClick(preview, Qt::Key_Escape);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(preview, nullptr);
  EXPECT_EQ(previews().size(), 1);  // the other stays open
}

TEST_F(ScenePreview, AFailureShowsTheErrorBoxAndNoWindow) {
  const QString path = write_file("pilot.txt", numbered_script);
  choose_script(path);
  // The list still has row 2 from the earlier reading, but the preview goes by the file as it is
  // now and fails.
  write_file("pilot.txt", "1 INT. KITCHEN - DAY 1\n");  // scene 2 has gone
  double_click_row("2");
  QFile::remove(path);
  double_click_row("1");

  ASSERT_EQ(dialogs_->shown.size(), 2u);
  EXPECT_EQ(dialogs_->shown[0].kind, MessageKind::error);
  EXPECT_EQ(dialogs_->shown[0].title, "Error");
  EXPECT_EQ(dialogs_->shown[0].text, "An error occurred:\nScene 2 is no longer in the script.");
  EXPECT_EQ(dialogs_->shown[1].title, "Error");
  // With the file removed, the wording of the reason is left open; the test asks for the common
  // opening and the path.
  EXPECT_TRUE(dialogs_->shown[1].text.startsWith("An error occurred:\n"));
  EXPECT_TRUE(dialogs_->shown[1].text.contains(path)) << dialogs_->shown[1].text.toStdString();
  EXPECT_TRUE(previews().isEmpty());
  EXPECT_EQ(status_text(), "Ready");
}

// The preview belongs to the main window: closing that still ends the program.
TEST_F(ScenePreview, ClosingTheMainWindowEndsTheProgramWithPreviewsOpen) {
  choose_script(write_file("pilot.txt", numbered_script));
  double_click_row("1");
  ASSERT_EQ(previews().size(), 1);
  // The close is queued so that it happens inside exec(). Closing directly would come before the
  // event loop runs, and exec() would then have no closing window to end it. Were an open preview
  // to keep the program alive, exec() would not return.
  QMetaObject::invokeMethod(root_.get(), &QWidget::close, Qt::QueuedConnection);
  EXPECT_EQ(QApplication::exec(), 0);
}

// The preview on its own, beside a main window of the test's making.
class PreviewWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // The placement test counts on this width of 300 when it moves the window to the right edge of
    // the screen.
    main_window_.resize(300, 200);
    main_window_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main_window_));
  }

  // Calling it again with the same name overwrites the file, which is how a test changes a script
  // behind an existing session. The file is closed before the session is made, so that the whole
  // text is on disk.
  ScriptSession session_of(const QString& name, const QByteArray& script) const {
    const QString path = folder_.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(script);
    file.close();
    return ScriptSession(to_path(path));
  }

  QList<QPlainTextEdit*> previews() const {
    return main_window_.findChildren<QPlainTextEdit*>("scene_preview");
  }

  QRect screen() const { return main_window_.screen()->availableGeometry(); }

  // Members are destroyed in reverse order: the main window and the previews it owns go first,
  // then the folder with the scripts.
  QTemporaryDir folder_;
  QWidget main_window_;
};

TEST_F(PreviewWindow, FitsItsTextWithinTheScreen) {
  // 400 lines of 300 letters are meant to exceed the screen both ways, so that this scene needs
  // both scroll bars.
  QByteArray long_scene = "1 INT. HALL - DAY 1\n";
  for (int line = 0; line < 400; ++line) {
    long_scene += QByteArray(300, 'x') + "\n";
  }
  // The short cases differ in what sets the width: a plain line of action in the second, the bold
  // heading in the third. In the second, row 1 gathers 1pt1/2 and 1pt2/2 from either side of scene
  // 2, and the text ends with a line indented by tabs.
  const struct {
    const char* name;
    QByteArray script;
    bool whole_text_shows;
  } cases[] = {
      {"a short scene", "1 INT. KITCHEN - DAY 1\nSteam.\n", true},
      {"a scene of two parts, its longest line plain",
       "1pt1/2 EXT. FISH MARKET - MORNING 1pt1/2\n\n"
       "Crates slide across wet stone. Mara buys nothing. She counts\n"
       "the boats tied up at the quay, twice.\n\n"
       "                    FISHMONGER\n"
       "          You're the harbourmaster's girl.\n\n"
       "                    MARA\n"
       "          Not for twenty years.\n\n"
       "2 INT. CAFE - DAY 2\n\nSteam.\n\n"
       "1pt2/2 EXT. FISH MARKET - MORNING 1pt2/2\n\n"
       "The auctioneer's voice cuts out mid-call. Every head turns to\n"
       "the water, where the ferry has stopped short of the pier.\n\t\tA tab.\n",
       true},
      {"a heading wider than the text, in bold",
       "1 EXT. THE LONG AND WINDING ROAD TO THE LIGHTHOUSE ON THE POINT - NIGHT 1\nWind.\n", true},
      {"a scene wider and longer than the screen", long_scene, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    show_scene_preview(&main_window_, session_of("pilot.txt", c.script), "1");
    ASSERT_EQ(previews().size(), 1);
    QPlainTextEdit* preview = previews().front();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(preview));
    EXPECT_TRUE(screen().contains(preview->frameGeometry())) << c.name;
    // A scroll bar whose maximum is 0 has nothing to scroll, so the text fits in that direction.
    EXPECT_EQ(preview->horizontalScrollBar()->maximum() == 0, c.whole_text_shows);
    EXPECT_EQ(preview->verticalScrollBar()->maximum() == 0, c.whole_text_shows);
    // Deleting at once, without the detour over close(), leaves no child for the next case to
    // count.
    delete preview;
  }
}

// Right of the main window where the screen has room, else left of it, else against the edge.
TEST_F(PreviewWindow, OpensBesideTheMainWindow) {
  const QRect room = screen();
  // QRect::right() is the last column inside the rectangle, hence the + 1: a window from 100 that
  // is 300 wide has right() 399, and its neighbour starts at 400. The second case puts the main
  // window flush with the right edge: on a screen that ends at column 1919 it starts at 1620.
  const struct {
    const char* name;
    QPoint main_window;
    std::function<bool(QRect preview, QRect main_window)> placed;
  } cases[] = {
      {"room on the right", room.topLeft(),
       [](QRect preview, QRect main_window) { return preview.left() == main_window.right() + 1; }},
      {"room on the left only",
       {room.right() + 1 - 300, room.top() + 20},
       [](QRect preview, QRect main_window) { return preview.right() + 1 == main_window.left(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    main_window_.move(c.main_window);
    show_scene_preview(&main_window_, session_of("pilot.txt", "1 INT. A 1\nSteam.\n"), "1");
    ASSERT_EQ(previews().size(), 1);
    QPlainTextEdit* preview = previews().front();
    // The frame's geometry is read once the window is on screen, since the window system adds the
    // frame.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(preview));
    EXPECT_TRUE(c.placed(preview->frameGeometry(), main_window_.frameGeometry()))
        << "preview at " << preview->frameGeometry().x() << ", main window at "
        << main_window_.frameGeometry().x();
    EXPECT_EQ(preview->frameGeometry().top(), main_window_.frameGeometry().top());
    delete preview;
  }
}

TEST_F(PreviewWindow, ARowAlreadyPreviewedRaisesItsWindow) {
  // Both files hold the same text, so what tells their windows apart further down is the script
  // and not the content.
  ScriptSession pilot = session_of("pilot.txt", numbered_script);
  const ScriptSession other = session_of("other.txt", numbered_script);
  show_scene_preview(&main_window_, pilot, "2");
  const QPointer<QPlainTextEdit> first = previews().value(0);
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(first));

  // The main window takes the focus first; otherwise the preview would still be active and the
  // check below would prove nothing.
  main_window_.activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == &main_window_; }));
  show_scene_preview(&main_window_, pilot, "2");
  EXPECT_EQ(previews(), QList<QPlainTextEdit*>{first});
  EXPECT_TRUE(QTest::qWaitFor([&first] { return QApplication::activeWindow() == first; }));

  // The script changed on disk and was read again: the window shows the row as it is now.
  session_of("pilot.txt", "1 INT. KITCHEN - DAY 1\n2 EXT. GARDEN - NIGHT 2\nSnow.\n");
  // The session keeps its earlier reading until refresh() takes in the rewritten file.
  ASSERT_TRUE(pilot.refresh());
  show_scene_preview(&main_window_, pilot, "2");
  EXPECT_EQ(previews(), QList<QPlainTextEdit*>{first});
  EXPECT_EQ(first->toPlainText(), "2 EXT. GARDEN - NIGHT 2\nSnow.\n");

  // Another row or another script gets a window of its own, which makes three. The titles are
  // sorted because the order of the windows is not what is tested.
  show_scene_preview(&main_window_, pilot, "1");
  show_scene_preview(&main_window_, other, "2");
  QStringList titles;
  for (const QPlainTextEdit* preview : previews()) {
    titles << preview->windowTitle();
  }
  titles.sort();
  EXPECT_EQ(titles,
            (QStringList{"Scene 1 - pilot.txt", "Scene 2 - other.txt", "Scene 2 - pilot.txt"}));

  first->close();  // deleted once the event loop comes round: a new window takes its place
  // The closed window is still a child at this moment and must not be taken for an open one. Once
  // it is deleted, three remain: the two others and the new one for scene 2 of the pilot.
  show_scene_preview(&main_window_, pilot, "2");
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(first, nullptr);
  EXPECT_EQ(previews().size(), 3);
}

TEST_F(PreviewWindow, ARowNoLongerInTheScriptOpensNothing) {
  const ScriptSession pilot = session_of("pilot.txt", numbered_script);
  // The exception is caught by hand to compare its text, which the app shows in its error box
  // after "An error occurred:". If nothing is thrown, ADD_FAILURE() reports it.
  try {
    show_scene_preview(&main_window_, pilot, "7");
    ADD_FAILURE() << "no failure";
  } catch (const std::runtime_error& failure) {
    EXPECT_STREQ(failure.what(), "Scene 7 is no longer in the script.");
  }
  // The failure must leave no empty window behind.
  EXPECT_TRUE(previews().isEmpty());
}

}  // namespace
}  // namespace tavrin::testing
