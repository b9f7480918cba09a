#pragma once

#include <QFile>
#include <QString>
#include <string>

// Texts cross between the cores and Qt as Latin-1, which maps every byte to
// one character and back, so a file read and saved through a page keeps its
// bytes. Paths cross in the file system's own encoding.
inline QString FromLatin1(const std::string& text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::string ToLatin1(const QString& text) { return text.toLatin1().toStdString(); }
inline QString PathFromCore(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}
inline std::string PathToCore(const QString& path) { return QFile::encodeName(path).toStdString(); }
