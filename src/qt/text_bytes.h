#pragma once
// The program keeps its texts as bytes; the window shows them as UTF-8, the text of every
// Linux tool, and file paths go through Qt's file-name encoding so any path round-trips.
#include <QFile>
#include <QString>
#include <string>
#include <string_view>

namespace veltra {

inline QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::string ToBytes(const QString& text) { return text.toUtf8().toStdString(); }

inline QString PathToQString(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}
inline std::string PathToBytes(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace veltra
