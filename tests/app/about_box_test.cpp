/*
 * Opens the about box through the main window and checks its look, its texts, its icon and how it
 * closes. The tests find the open boxes by object name among the main window's children, so a box
 * left over from one step would be counted in the next; each step therefore deletes its box or
 * closes it and delivers the pending deletion. Tests of the version and the icon first lay out an
 * installed program under the temporary home folder, then rewrite its Info.plist or icon file
 * before each opening, since the box is expected to show what the files hold at that moment.
 */
#include "app/about_box.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QWindow>
#include <QtEndian>

#include <algorithm>
#include <optional>
#include <vector>

#include "app/lanczos_resampler.h"
#include "tests/app/app_fixture.h"
#include "tests/app/plist_fixtures.h"

namespace tavrin::testing {
namespace {

// The entry is raw XML set behind the name; an empty one gives a valid list that has no version
// key.
QByteArray xml_info_plist(const QByteArray& version_entry) {
  return test::xml_plist("<key>CFBundleName</key><string>Tavrin</string>" + version_entry);
}

// A picture with colour and transparency that changes across it, so that resampling shows.
QImage test_picture(QSize size) {
  QImage picture(size, QImage::Format_ARGB32);
  for (int y = 0; y < size.height(); ++y) {
    for (int x = 0; x < size.width(); ++x) {
      // Alpha runs from 128 to 255, so no pixel is fully transparent and each keeps a colour to
      // compare. The pixel at (10, 20), for example, gets red 70, green 260 % 256 = 4, blue 30 and
      // alpha 138.
      picture.setPixel(x, y, qRgba((x * 7) % 256, (y * 13) % 256, (x + y) % 256, 128 + (x % 128)));
    }
  }
  return picture;
}

QByteArray png_bytes(const QImage& picture) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "PNG");
  return bytes;
}

// The icon format stores its lengths with the highest byte first, whatever the byte order of the
// machine: 264 becomes 00 00 01 08.
QByteArray big_endian(quint32 value) {
  QByteArray bytes(4, '\0');
  qToBigEndian(value, bytes.data());
  return bytes;
}

// An Apple icon file holding the pictures as PNG entries.
QByteArray icns_file(const std::vector<QImage>& pictures) {
  // Types are given out by position and not by the picture's size, so a reader has to judge the
  // pictures themselves. The array also sets the limit of four pictures to a file.
  const char* entry_types[] = {"ic07", "ic08", "ic09", "ic10"};
  QByteArray entries;
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    const QByteArray png = png_bytes(pictures[i]);
    // An entry's length includes its own header of eight bytes, four for the type and four for the
    // length: a PNG of 100 bytes is entered as 108. The file's header below counts itself in the
    // same way.
    entries += QByteArray(entry_types[i]) + big_endian(static_cast<quint32>(png.size() + 8)) + png;
  }
  return "icns" + big_endian(static_cast<quint32>(entries.size() + 8)) + entries;
}

// Images of different formats compare as unequal even when their pixels agree, so both sides of a
// comparison are brought to this one format first.
QImage premultiplied(const QImage& picture) {
  return picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Each test gets a new fixture and with it a main window of its own, already started but not yet
// pointed at an installed layout.
class AboutBoxTest : public AppTest {
 protected:
  AboutBoxTest() { start_app(); }

  // The layout of an installed program; points the program at its executable folder.
  void install_layout() {
    // The resources and the executable folder share one prefix, so the program can find the first
    // from the second. A failed assertion leaves only this function; the calling test goes on.
    ASSERT_TRUE(QDir().mkpath(home_.filePath("prefix/share/tavrin/Resources")));
    ASSERT_TRUE(QDir().mkpath(home_.filePath("prefix/bin")));
    root_->set_executable_folder(home_.filePath("prefix/bin"));
  }

  std::vector<QDialog*> boxes() const {
    const QList<QDialog*> found = root_->findChildren<QDialog*>(QStringLiteral("about_box"));
    return {found.begin(), found.end()};
  }

  QDialog* only_box() const {
    const std::vector<QDialog*> open = boxes();
    // An assertion that returns early needs a void function, so a wrong count is only recorded
    // here. With no box the caller gets null and has to test for it; with several it gets the
    // first.
    EXPECT_EQ(open.size(), 1u);
    return open.empty() ? nullptr : open.front();
  }

  // Shows the box, hands it to the check and closes it again.
  template <typename Check>
  void with_box(Check check) {
    root_->show_about();
    QDialog* box = only_box();
    ASSERT_NE(box, nullptr);
    check(box);
    // Deleting the box directly removes it at once, without waiting for an event loop, so the next
    // call finds a single box again. A failed assertion inside the check returns from the check
    // alone, and the box is still deleted.
    delete box;
  }

  static QString field_text(QDialog* box, const char* name) {
    return box->findChild<QTextEdit*>(QLatin1String(name))->toPlainText();
  }

  // The object names of the box's items as they stand from top to bottom.
  static QStringList items_top_to_bottom(QDialog* box) {
    QList<QWidget*> items;
    for (QWidget* child : box->findChildren<QWidget*>()) {
      if (child->objectName().startsWith(QLatin1String("about_"))) {
        items << child;
      }
    }
    // The y positions are relative to an item's parent, so the order holds for items that share
    // one parent.
    std::sort(items.begin(), items.end(),
              [](QWidget* a, QWidget* b) { return a->geometry().y() < b->geometry().y(); });
    QStringList names;
    for (QWidget* item : items) {
      names << item->objectName();
    }
    return names;
  }

  // Every item lies whole inside the frame, 10 pixels in from the box's edges, below the one
  // before.
  static void expect_items_uncut(QDialog* box) {
    // The margin is taken off all four sides: a box of 320 by 200 leaves a frame from (10, 10)
    // that is 300 by 180.
    const QRect frame = box->rect().marginsRemoved({10, 10, 10, 10});
    int previous_bottom = frame.top();
    for (const QString& name : items_top_to_bottom(box)) {
      SCOPED_TRACE(name.toStdString());
      const QWidget* item = box->findChild<QWidget*>(name);
      const QRect place(item->mapTo(box, QPoint(0, 0)), item->size());
      EXPECT_TRUE(frame.contains(place));
      EXPECT_GE(place.top(), previous_bottom);
      // The bottom of a QRect is its last row inside, top + height - 1. An item at 10 with a
      // height of 80 ends at 89, and the next may start at 90, touching but not overlapping.
      previous_bottom = place.bottom() + 1;
    }
  }

  static void close_with_deletion() {
    // Objects released with deleteLater live on until an event loop delivers the deletion. The
    // null receiver delivers it for all objects that wait.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
};

TEST_F(AboutBoxTest, OpensADarkModalBoxCentredOnTheScreenWithoutBlocking) {
  const QSize screen = root_->screen()->size();
  root_->show_about();  // returns with the box open
  QDialog* box = only_box();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isVisible());
  EXPECT_EQ(box->parentWidget(), root_.get());
  EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
  EXPECT_EQ(box->windowTitle(), QString());
  // Trimming lets a native title made of blanks alone pass, while the widget's own title above
  // must be truly empty.
  EXPECT_EQ(box->windowHandle()->title().trimmed(), QString());  // not the program's name
  // Equal minimum and maximum sizes mean that the user cannot resize the box.
  EXPECT_EQ(box->minimumSize(), box->maximumSize());
  EXPECT_GE(box->width(), 320);
  EXPECT_GE(box->height(), 200);
  // Each half is rounded down by itself, which can differ by a pixel from halving the difference:
  // a screen of 800 and a box of 321 give 400 - 160 = 240, not 479 / 2 = 239.
  EXPECT_EQ(box->pos(),
            QPoint(screen.width() / 2 - box->width() / 2, screen.height() / 2 - box->height() / 2));
  EXPECT_EQ(field_text(box, "about_name"), "Tavrin");
  EXPECT_EQ(field_text(box, "about_tagline"), "Split shooting scripts by scene number with ease.");
  for (QTextEdit* field : box->findChildren<QTextEdit*>()) {
    SCOPED_TRACE(field->objectName().toStdString());
    // The fields are text editors that must behave like labels: no typing, no keyboard focus and
    // no text cursor under the mouse.
    EXPECT_TRUE(field->isReadOnly());
    EXPECT_EQ(field->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(field->viewport()->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(field->alignment(), Qt::AlignHCenter);
    // Its text shows whole, not cut off at the bottom or the side.
    EXPECT_LE(field->document()->size().height(), field->viewport()->height());
    EXPECT_LE(field->document()->idealWidth(), field->viewport()->width());
  }
  const QFont name_font = box->findChild<QTextEdit*>("about_name")->font();
  EXPECT_EQ(name_font.family(), "Arial");
  EXPECT_EQ(name_font.pointSize(), 18);
  EXPECT_TRUE(name_font.bold());
  EXPECT_EQ(box->findChild<QTextEdit*>("about_tagline")->font().pointSize(), 12);
}

// Wrapped at the box's width, or at a narrower one as another font could need, the tagline never
// ends with one word alone on its last line.
TEST_F(AboutBoxTest, TheTaglineLeavesNoWordAloneOnItsLastLine) {
  with_box([](QDialog* box) {
    QTextDocument* document = box->findChild<QTextEdit*>("about_tagline")->document();
    const qreal box_width = document->textWidth();
    for (const qreal share : {1.0, 0.9, 0.8, 0.7, 0.6}) {
      SCOPED_TRACE(share);
      // Setting the width lays the text out anew, so the lines have to be read after it, once for
      // each share.
      document->setTextWidth(box_width * share);
      const QTextBlock block = document->firstBlock();
      const QTextLayout* layout = block.layout();
      ASSERT_GE(layout->lineCount(), 1);
      if (share == 1.0) {
        EXPECT_LE(layout->lineCount(), 2);  // the field's height
      }
      const QTextLine last = layout->lineAt(layout->lineCount() - 1);
      // A line's text can include the blank it was broken at or ended with. Simplifying drops
      // blanks at the ends, so a blank that is left stands between two words.
      const QString last_line = block.text().mid(last.textStart(), last.textLength()).simplified();
      EXPECT_TRUE(layout->lineCount() == 1 || last_line.contains(' ')) << last_line.toStdString();
    }
  });
}

TEST_F(AboutBoxTest, ShowsTheVersionOfThePackagedRun) {
  const QByteArray version_2_3 =
      xml_info_plist("<key>CFBundleShortVersionString</key><string>2.3</string>");
  struct Case {
    const char* name;
    std::optional<QByteArray> info_plist;  // nothing: no Info.plist
    const char* expected;
  };
  const Case cases[] = {
      {"xml", version_2_3, "Version 2.3"},
      {"binary", test::binary_form(version_2_3), "Version 2.3"},
      {"key absent", xml_info_plist(""), "Version 1.0.0"},
      {"no Info.plist", std::nullopt, "Version 1.0.0"},
  };
  // This first box is opened before the layout exists, so it shows the version of a run that is
  // not packaged.
  with_box([](QDialog* box) { EXPECT_EQ(field_text(box, "about_version"), "Version 1.0.0"); });
  install_layout();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The file of the case before has to go, or the case without an Info.plist would read the
    // previous one and still pass or fail by chance.
    QFile::remove(home_.filePath("prefix/share/tavrin/Info.plist"));
    if (c.info_plist) {
      write_file("prefix/share/tavrin/Info.plist", *c.info_plist);
    }
    with_box([&c](QDialog* box) { EXPECT_EQ(field_text(box, "about_version"), c.expected); });
  }
  // A missing list or key is an ordinary state: the version falls back and no message appears.
  EXPECT_TRUE(dialogs_->shown.empty());
}

TEST_F(AboutBoxTest, DamagedPropertyListGivesOnlyTheInformationBox) {
  install_layout();
  // The text ends inside a key element, so it cannot be parsed. Unlike an absent file, this
  // replaces the whole box with a plain message, whose tagline is also worded more briefly.
  write_file("prefix/share/tavrin/Info.plist", "<plist><dict><key>broken");
  root_->show_about();
  EXPECT_TRUE(boxes().empty());
  const ShownMessage& message = only_message();
  EXPECT_EQ(message.kind, MessageKind::information);
  EXPECT_EQ(message.title, "About Tavrin");
  EXPECT_EQ(message.text, "Tavrin\nSplit shooting scripts by scene number.");
}

// Both sides of the shown icon equal the picture's shorter side, capped at 80: 120 by 60 becomes
// 60 by 60, 50 by 200 becomes 50 by 50, and 512 by 512 becomes 80 by 80. Small pictures are not
// enlarged.
TEST_F(AboutBoxTest, ShowsTheIconSqueezedToASquareOfAtMost80) {
  struct Case {
    const char* name;
    std::vector<QSize> pictures;
    QSize shown;
  };
  const Case cases[] = {
      {"512 by 512", {{512, 512}}, {80, 80}},
      {"64 by 64", {{64, 64}}, {64, 64}},
      {"120 by 60", {{120, 60}}, {60, 60}},
      {"50 by 200", {{50, 200}}, {50, 50}},
      {"the largest of several", {{64, 64}, {512, 512}, {128, 128}}, {80, 80}},
  };
  install_layout();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<QImage> pictures;
    for (QSize size : c.pictures) {
      pictures.push_back(test_picture(size));
    }
    write_file("prefix/share/tavrin/Resources/icon.icns", icns_file(pictures));
    // In the case of several pictures the largest stands in the middle, so taking simply the first
    // or the last entry would fail.
    const QImage largest =
        *std::max_element(pictures.begin(), pictures.end(),
                          [](const QImage& a, const QImage& b) { return a.width() < b.width(); });
    // A picture that already has the shown size is expected pixel for pixel, without a pass
    // through the resampler.
    const QImage expected =
        largest.size() == c.shown ? largest : resample_lanczos(largest, c.shown);

    with_box([&expected](QDialog* box) {
      const auto* icon = box->findChild<QLabel*>("about_icon");
      ASSERT_NE(icon, nullptr);
      EXPECT_EQ(premultiplied(icon->pixmap().toImage()), premultiplied(expected));
      EXPECT_EQ(items_top_to_bottom(box),
                QStringList({"about_icon", "about_name", "about_version", "about_tagline"}));
      expect_items_uncut(box);
    });
  }
}

TEST_F(AboutBoxTest, OpensWithoutIconWhenTheIconFileIsMissingOrUnreadable) {
  install_layout();
  // The empty content stands for a missing file: the old file is removed and none is written in
  // its place.
  for (const QByteArray& content : {QByteArray(), QByteArray("icns but not really")}) {
    SCOPED_TRACE(content.toStdString());
    QFile::remove(home_.filePath("prefix/share/tavrin/Resources/icon.icns"));
    if (!content.isEmpty()) {
      write_file("prefix/share/tavrin/Resources/icon.icns", content);
    }
    with_box([](QDialog* box) {
      EXPECT_EQ(box->findChild<QLabel*>("about_icon"), nullptr);
      EXPECT_EQ(items_top_to_bottom(box),
                QStringList({"about_name", "about_version", "about_tagline"}));
    });
  }
  EXPECT_TRUE(dialogs_->shown.empty());
}

TEST_F(AboutBoxTest, EscapeAndReturnCloseTheBox) {
  for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
    SCOPED_TRACE(key);
    root_->show_about();
    ASSERT_EQ(boxes().size(), 1u);
    QTest::keyClick(boxes().front(), key);
    // The key only closes the box; it stays among the window's children until its deletion is
    // delivered, and the count below would still find it.
    close_with_deletion();
    EXPECT_TRUE(boxes().empty());
  }
}

TEST_F(AboutBoxTest, EachRequestOpensABoxOfItsOwn) {
  root_->show_about();
  root_->show_about();
  ASSERT_EQ(boxes().size(), 2u);
  // Closing one box must leave the other open, so the two may not share state or be closed
  // together.
  boxes().back()->close();
  close_with_deletion();
  EXPECT_EQ(boxes().size(), 1u);
}

}  // namespace
}  // namespace tavrin::testing
