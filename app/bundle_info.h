#pragma once

#include <QString>

#include <optional>
#include <stdexcept>

namespace tavrin {

// A bundle property list that cannot be read, is not a property list in Apple's XML or binary
// form, or has no dictionary at its top level.
class BundleInfoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The version shown when the program runs unpackaged or its property list names none.
inline constexpr char kDefaultVersion[] = "1.0.0";

// The resource folder when the program runs packaged, or nothing when it runs unpackaged.
//
// The program counts as packaged when the folder that holds its executable is where one of the
// two packaged layouts puts it and that layout's resource folder exists:
//   - a macOS application bundle: the executable in Tavrin.app/Contents/MacOS, the resource folder
//     Tavrin.app/Contents/Resources, the bundle's Info.plist in Tavrin.app/Contents;
//   - an installation made by `cmake --install` (or the Debian package): the executable in
//     <prefix>/bin, the resource folder <prefix>/share/tavrin/Resources, Info.plist in
//     <prefix>/share/tavrin.
// A run from the build folder matches neither layout and counts as unpackaged. The decision
// depends only on the given folder and what lies around it, so that tests can drive it; the
// program passes the folder of its own executable (QCoreApplication::applicationDirPath()).
std::optional<QString> packaged_resource_folder(const QString& executable_folder);

// Where "icon.icns" is looked for: in the resource folder when packaged, else beside the
// executable (the build copies it there). The file need not exist.
QString icon_path(const QString& executable_folder);

// The version for the about box: "CFBundleShortVersionString" of the bundle's Info.plist when the
// program runs packaged and that file exists, else kDefaultVersion, also when the key is absent.
// Throws BundleInfoError for a damaged Info.plist.
QString bundle_version(const QString& executable_folder);

// Reads "CFBundleShortVersionString" from the property list at the path, whose form (XML or
// binary) is told by its content. Nothing when the key is absent or its value has no text form
// (an array, a dictionary, data); numbers, booleans and dates are written out as text. Throws
// BundleInfoError when the file cannot be read, is not a property list or its top level is not a
// dictionary.
std::optional<QString> read_short_version(const QString& plist_path);

}  // namespace tavrin
