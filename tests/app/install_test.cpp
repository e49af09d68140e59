// Checks the program that CTest's install_into_prefix has installed into a prefix of its own.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "app/about_box.h"
#include "app/bundle_info.h"

namespace tavrin {
namespace {

// Fixed when the test is compiled, so the checks look at the installed copy wherever the test
// itself runs.
const QString executable_folder = QStringLiteral(TAVRIN_INSTALLED_EXECUTABLE_FOLDER);

// The version is read twice, directly from Info.plist one level above the resource folder and
// through bundle_version(), and both must match the project's. The optional is asserted first
// because it is dereferenced afterwards.
TEST(InstalledProgram, CountsAsPackagedAndReadsItsVersionFromTheBundle) {
  EXPECT_TRUE(QFileInfo(QDir(executable_folder).filePath("tavrin")).isExecutable());
  const std::optional<QString> resources = packaged_resource_folder(executable_folder);
  ASSERT_TRUE(resources.has_value());
  EXPECT_EQ(read_short_version(QDir(*resources).filePath("../Info.plist")), TAVRIN_PROJECT_VERSION);
  EXPECT_EQ(bundle_version(executable_folder), TAVRIN_PROJECT_VERSION);
}

// Checks the path and then loads the icon through about_icon(), which must give it at 80 by 80.
TEST(InstalledProgram, FindsItsIconInTheResourceFolder) {
  const std::optional<QString> resources = packaged_resource_folder(executable_folder);
  ASSERT_TRUE(resources.has_value());
  const QString icon = icon_path(executable_folder);
  EXPECT_EQ(icon, QDir(*resources).filePath("icon.icns"));
  EXPECT_EQ(about_icon(icon).size(), QSize(80, 80));
}

#ifndef __APPLE__
// QImage is null both for a missing file and for one that cannot be decoded, so one check covers
// both.
TEST(InstalledProgram, HasADesktopEntryAndItsIcon) {
  const QDir prefix(executable_folder + "/..");
  EXPECT_TRUE(QFileInfo::exists(prefix.filePath("share/applications/tavrin.desktop")));
  EXPECT_FALSE(QImage(prefix.filePath("share/icons/hicolor/512x512/apps/tavrin.png")).isNull());
}

// The leading newlines in the searched texts make sure that each field begins a line. The licence
// text follows with one space, as continuation lines do in this format.
TEST(InstalledProgram, HasTheCopyrightFileOfADebianPackage) {
  QFile copyright(QDir(executable_folder + "/..").filePath("share/doc/tavrin/copyright"));
  ASSERT_TRUE(copyright.open(QIODevice::ReadOnly));
  const QByteArray text = copyright.readAll();
  EXPECT_TRUE(text.startsWith(
      "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"));
  EXPECT_TRUE(text.contains("\nFiles: *\nCopyright: "));
  EXPECT_TRUE(text.contains("\nLicense: GPL-3+\n This program is free software"));
}
#endif

#ifdef TAVRIN_INSTALLED_CLI
TEST(InstalledProgram, HasTheCommandLineInBinWithTheSameVersion) {
  QProcess command_line;
  command_line.start(QStringLiteral(TAVRIN_INSTALLED_CLI), {QStringLiteral("--version")});
  // Also false when the program could not be started, so a missing executable ends the test here.
  ASSERT_TRUE(command_line.waitForFinished());
  EXPECT_EQ(command_line.exitCode(), 0);
  EXPECT_EQ(command_line.readAllStandardOutput(),
            QByteArray("tavrin-cli " TAVRIN_PROJECT_VERSION "\n"));
}
#endif

#ifdef TAVRIN_READS_PDF
// PDF scripts are read, and their pages copied, by programs of their own, which must stand beside
// each program that uses them: the window's, and the command line's in bin.
TEST(InstalledProgram, HasThePdfReaderAndCopierBesideEachProgram) {
  for (const char* helper : {"tavrin-pdf-reader", "tavrin-pdf-copier"}) {
    EXPECT_TRUE(QFileInfo(QDir(executable_folder).filePath(helper)).isExecutable()) << helper;
  }
#ifdef TAVRIN_INSTALLED_CLI
  // The folder is taken from the command line's own path, since it need not be the window's
  // folder.
  const QString cli_folder = QFileInfo(QStringLiteral(TAVRIN_INSTALLED_CLI)).path();
  for (const char* helper : {"tavrin-pdf-reader", "tavrin-pdf-copier"}) {
    EXPECT_TRUE(QFileInfo(QDir(cli_folder).filePath(helper)).isExecutable()) << helper;
  }
  // Finding the helpers is not enough, so they are put to work: "list" has to read the PDF's text
  // and "sides" has to copy its pages.
  QProcess command_line;
  command_line.start(QStringLiteral(TAVRIN_INSTALLED_CLI),
                     {QStringLiteral("list"), QStringLiteral(TAVRIN_PDF_FIXTURE)});
  ASSERT_TRUE(command_line.waitForFinished());
  EXPECT_EQ(command_line.exitCode(), 0) << command_line.readAllStandardError().toStdString();
  EXPECT_TRUE(command_line.readAllStandardOutput().contains("KITCHEN - DAY"));
  // A fresh folder, removed at the end of the test, so sides.pdf can only come from this run.
  QTemporaryDir folder;
  const QString sides = folder.filePath(QStringLiteral("sides.pdf"));
  // The same QProcess can be started again because the first run has finished.
  command_line.start(
      QStringLiteral(TAVRIN_INSTALLED_CLI),
      {QStringLiteral("sides"), QStringLiteral("-o"), sides, QStringLiteral(TAVRIN_PDF_FIXTURE)});
  ASSERT_TRUE(command_line.waitForFinished());
  EXPECT_EQ(command_line.exitCode(), 0) << command_line.readAllStandardError().toStdString();
  EXPECT_TRUE(QFileInfo(sides).isFile());
#endif
}
#endif

}  // namespace
}  // namespace tavrin
