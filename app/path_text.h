#pragma once

#include <QFile>
#include <QString>

#include <filesystem>

namespace tavrin {

// Paths are kept as texts in the window and handed to the engine in the file system's encoding.
inline std::filesystem::path to_path(const QString& text) {
  return std::filesystem::path(QFile::encodeName(text).toStdString());
}

inline QString to_text(const std::filesystem::path& path) {
  return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

}  // namespace tavrin
