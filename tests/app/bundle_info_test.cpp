/*
 * Builds small folder trees under a temporary root and checks what the app derives from the folder
 * its executable stands in: the resource folder, the icon's path and the version. Whether that
 * folder counts as packaged decides the rest, so the first test pins the layouts and the later
 * ones build on an installed layout or an unpackaged one. Property lists are written as XML or
 * turned into the binary form, and bundle_version then reads them from disk. An absent list or key
 * falls back to 1.0.0, while a list that is there but can't be read as one throws.
 */
#include "app/bundle_info.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "tests/app/plist_fixtures.h"

namespace tavrin {
namespace {

using test::xml_plist;

// The XML form is built first and then converted, so both forms hold the same keys. The version is
// the second key, so a reader has to look past CFBundleName to find it.
QByteArray binary_plist(const char* version) {
  return test::binary_form(
      xml_plist("<key>CFBundleName</key><string>Tavrin</string>\n"
                "<key>CFBundleShortVersionString</key><string>" +
                QByteArray(version) + "</string>\n"));
}

class BundleInfo : public ::testing::Test {
 protected:
  QString path(const QString& relative) const { return root_.filePath(relative); }

  // An existing folder is no failure for mkpath, and missing parents are made too. The check is
  // EXPECT because ASSERT can't be used in a function that returns a value.
  QString make_folder(const QString& relative) const {
    EXPECT_TRUE(QDir().mkpath(path(relative)));
    return path(relative);
  }

  // Opening for writing truncates, so a second call replaces the content. The parent folder must
  // exist already, as QFile makes none.
  void write_file(const QString& relative, const QByteArray& content) const {
    QFile file(path(relative));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
  }

  // The layout of `cmake --install`; returns the executable's folder.
  QString make_installed_layout() const {
    make_folder("share/tavrin/Resources");
    return make_folder("bin");
  }

  QTemporaryDir root_;
};

TEST_F(BundleInfo, TellsPackagedLayoutsFromOtherFolders) {
  struct Case {
    const char* executable_folder;
    const char* existing_resource_folder;
    const char* expected_resource_folder;  // nullptr: unpackaged
  };
  // Both parts of a layout must fit. A "bin" folder needs share/tavrin/Resources beside it, so
  // "empty/bin" with a bare share is unpackaged, and "MacOS" needs to lie in Contents within a
  // folder such as Tavrin.app. The "odd" case mixes the two layouts and counts as neither.
  const Case cases[] = {
      {"prefix/bin", "prefix/share/tavrin/Resources", "prefix/share/tavrin/Resources"},
      {"Tavrin.app/Contents/MacOS", "Tavrin.app/Contents/Resources",
       "Tavrin.app/Contents/Resources"},
      {"build/app", "build/share/tavrin/Resources", nullptr},
      {"empty/bin", "empty/share", nullptr},
      {"loose/MacOS", "loose/Resources", nullptr},
      {"odd/Contents/MacOS", "odd/share/tavrin/Resources", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.executable_folder);
    const QString executable_folder = make_folder(c.executable_folder);
    make_folder(c.existing_resource_folder);
    const std::optional<QString> resources = packaged_resource_folder(executable_folder);
    if (c.expected_resource_folder) {
      EXPECT_EQ(resources, path(c.expected_resource_folder));
    } else {
      EXPECT_EQ(resources, std::nullopt);
    }
  }
}

TEST_F(BundleInfo, FindsTheIconInTheResourceFolderOrBesideTheExecutable) {
  // No icon file is created here, so icon_path has to answer with the path whether or not the file
  // exists.
  EXPECT_EQ(icon_path(make_installed_layout()), path("share/tavrin/Resources/icon.icns"));
  EXPECT_EQ(icon_path(make_folder("build/app")), path("build/app/icon.icns"));
}

TEST_F(BundleInfo, ReadsTheVersionOfAPackagedRun) {
  struct Case {
    const char* name;
    QByteArray info_plist;  // empty: no Info.plist
    QString expected;
  };
  const Case cases[] = {
      {"xml", xml_plist("<key>CFBundleShortVersionString</key><string>2.3</string>\n"), "2.3"},
      {"binary", binary_plist("2.3"), "2.3"},
      {"key absent", xml_plist("<key>CFBundleName</key><string>Tavrin</string>\n"), "1.0.0"},
      {"integer", xml_plist("<key>CFBundleShortVersionString</key><integer>7</integer>\n"), "7"},
      {"no text form", xml_plist("<key>CFBundleShortVersionString</key><array/>\n"), "1.0.0"},
      {"no Info.plist", {}, "1.0.0"},
  };
  const QString executable_folder = make_installed_layout();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one layout, so the list of the case before must go, or "no Info.plist" would
    // read it.
    QFile::remove(path("share/tavrin/Info.plist"));
    if (!c.info_plist.isEmpty()) {
      write_file("share/tavrin/Info.plist", c.info_plist);
    }
    EXPECT_EQ(bundle_version(executable_folder), c.expected);
  }
}

TEST_F(BundleInfo, IgnoresPropertyListsWhenUnpackaged) {
  const QString executable_folder = make_folder("build/app");
  const QByteArray info_plist =
      xml_plist("<key>CFBundleShortVersionString</key><string>2.3</string>\n");
  write_file("build/Info.plist", info_plist);
  write_file("build/app/Info.plist", info_plist);
  EXPECT_EQ(bundle_version(executable_folder), "1.0.0");
}

TEST_F(BundleInfo, ReportsADamagedPropertyList) {
  const QByteArray binary = binary_plist("2.3");
  // An empty file is damaged, unlike a missing one. The shortened binary list loses the end of its
  // trailer, and the last entry is sound XML whose top level is an array where a dictionary is
  // needed.
  const QByteArray damaged[] = {
      "",
      "not a property list",
      xml_plist("<key>CFBundleShortVersionString</key><string>2.3</string>\n").left(150),
      binary.left(binary.size() - 12),
      "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>2.3</string></array></plist>",
  };
  const QString executable_folder = make_installed_layout();
  for (const QByteArray& content : damaged) {
    SCOPED_TRACE(content.toStdString());
    write_file("share/tavrin/Info.plist", content);
    EXPECT_THROW(bundle_version(executable_folder), BundleInfoError);
  }
  // A folder in the list's place exists but can't be read as a file. The file has to be removed
  // first, since mkpath fails where one stands.
  QFile::remove(path("share/tavrin/Info.plist"));
  make_folder("share/tavrin/Info.plist");
  EXPECT_THROW(bundle_version(executable_folder), BundleInfoError);
}

TEST(BundleInfoTemplate, HoldsTheProjectVersion) {
  EXPECT_EQ(read_short_version(TAVRIN_CONFIGURED_INFO_PLIST), TAVRIN_PROJECT_VERSION);
}

}  // namespace
}  // namespace tavrin
