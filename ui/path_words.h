#pragma once
// A path's parts and how a path is said to the player: the folder it is in,
// its last name, and the path in the interface's text, the way the file
// system's own bytes decode.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstring>
#include <string>

namespace skorvane::ui {

// The folder that holds `path` ("." for a bare name, "/" for one at the root).
inline std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The last name of `path`.
inline std::string NameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

inline QString Decoded(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}

// "PATH: what went wrong", for a system call that failed with `error`.
inline QString Reason(const std::string& path, int error) {
  return Decoded(path) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error));
}

}  // namespace skorvane::ui
