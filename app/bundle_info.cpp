/*
 * Works out from the executable's folder where the program's resources lie and which version it
 * carries. The folder is matched against a fixed table of layouts, and that result leads to both
 * the icon's path and the property list, whose version entry is then parsed and turned into text.
 * Things that are merely absent give a default or an empty result, while a property list that
 * cannot be read or parsed throws. Nothing is cached, so each call looks at the disk again.
 */
#include "app/bundle_info.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

#include <plist/plist.h>

#include <limits>
#include <memory>

namespace tavrin {
namespace {

struct PackagedLayout {
  QString executable_folder_tail;  // how the executable's folder path ends
  QString resource_folder;         // relative to the executable's folder
};

// A layout added here must keep Info.plist in the parent of its resource folder, since
// bundle_version() looks for it there.
const PackagedLayout kPackagedLayouts[] = {
    {"/Contents/MacOS", "../Resources"},
    {"/bin", "../share/tavrin/Resources"},
};

// Freeing the root frees the whole tree, so a node taken from it must not be freed separately or
// used after it.
struct PlistDeleter {
  void operator()(plist_t plist) const { plist_free(plist); }
};
using Plist = std::unique_ptr<void, PlistDeleter>;

QByteArray read_whole_file(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    throw BundleInfoError("Cannot read " + path.toStdString() + ": " +
                          file.errorString().toStdString());
  }
  return file.readAll();
}

// Null stands for content that is not a property list. The size is checked first because the
// library takes a 32-bit length, and a larger one would wrap in the cast.
Plist parse_plist(const QByteArray& content) {
  if (content.size() > std::numeric_limits<uint32_t>::max()) {
    return nullptr;
  }
  const auto length = static_cast<uint32_t>(content.size());
  plist_t plist = nullptr;
  if (plist_is_binary(content.constData(), length)) {
    plist_from_bin(content.constData(), length, &plist);
  } else {
    plist_from_xml(content.constData(), length, &plist);
  }
  return Plist(plist);
}

// Property list dates count seconds from the start of 2001 in UTC: 86400 gives
// "2001-01-02T00:00:00Z". The microseconds are dropped.
QString date_text(plist_t node) {
  int32_t seconds = 0;
  int32_t microseconds = 0;
  plist_get_date_val(node, &seconds, &microseconds);
  const QDateTime apple_epoch(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
  return apple_epoch.addSecs(seconds).toString(Qt::ISODate);
}

std::optional<QString> value_text(plist_t node) {
  switch (plist_get_node_type(node)) {
    case PLIST_STRING:
      // The pointer belongs to the node; fromUtf8() copies the text, so the result outlives the
      // tree.
      return QString::fromUtf8(plist_get_string_ptr(node, nullptr));
    case PLIST_UINT: {
      uint64_t value = 0;
      plist_get_uint_val(node, &value);
      return QString::number(value);
    }
    case PLIST_REAL: {
      double value = 0.0;
      plist_get_real_val(node, &value);
      // At most six significant digits are kept and trailing zeros go: a real of 1.10 becomes
      // "1.1".
      return QString::number(value);
    }
    case PLIST_BOOLEAN: {
      uint8_t value = 0;
      plist_get_bool_val(node, &value);
      return value ? "true" : "false";
    }
    case PLIST_DATE:
      return date_text(node);
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<QString> packaged_resource_folder(const QString& executable_folder) {
  // Cleaning drops a trailing slash and any ".." steps, without which "/opt/x/bin/" would not
  // match the tail "/bin".
  const QString folder = QDir::cleanPath(QDir(executable_folder).absolutePath());
  for (const PackagedLayout& layout : kPackagedLayouts) {
    // The tail's leading slash makes it match whole folder names: "/opt/x/sbin" is not taken for
    // "/bin".
    if (!folder.endsWith(layout.executable_folder_tail)) {
      continue;
    }
    const QString resources = QDir::cleanPath(folder + "/" + layout.resource_folder);
    // The path alone is not enough, as many programs sit in a "bin" folder; without the resource
    // folder the search goes on.
    if (QFileInfo(resources).isDir()) {
      return resources;
    }
  }
  return std::nullopt;
}

QString icon_path(const QString& executable_folder) {
  const QString folder = packaged_resource_folder(executable_folder).value_or(executable_folder);
  return QDir(folder).filePath("icon.icns");
}

QString bundle_version(const QString& executable_folder) {
  const std::optional<QString> resources = packaged_resource_folder(executable_folder);
  if (!resources) {
    return kDefaultVersion;
  }
  // For example, "/usr/share/tavrin/Resources" leads to "/usr/share/tavrin/Info.plist".
  const QString plist_path = QDir::cleanPath(*resources + "/../Info.plist");
  if (!QFileInfo::exists(plist_path)) {
    return kDefaultVersion;
  }
  return read_short_version(plist_path).value_or(kDefaultVersion);
}

std::optional<QString> read_short_version(const QString& plist_path) {
  const Plist plist = parse_plist(read_whole_file(plist_path));
  if (!plist) {
    throw BundleInfoError(plist_path.toStdString() + " is not a property list");
  }
  // The lookup by key below works on dictionaries only, so the type is checked before it.
  if (plist_get_node_type(plist.get()) != PLIST_DICT) {
    throw BundleInfoError(plist_path.toStdString() + " holds no dictionary");
  }
  // The value still belongs to the tree, which lives until this function returns, after the text
  // has been made.
  const plist_t value = plist_dict_get_item(plist.get(), "CFBundleShortVersionString");
  if (!value) {
    return std::nullopt;
  }
  return value_text(value);
}

}  // namespace tavrin
