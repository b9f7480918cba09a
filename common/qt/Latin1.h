#pragma once

#include <QFile>
#include <QString>
#include <string>

#include "common/core/LineFile.h"

namespace common {

// Texts cross between the cores and Qt as Latin-1, which maps every byte to
// one character and back, so a file read and saved through a page keeps its
// bytes. Paths cross in the file system's own encoding.
inline QString FromLatin1(const std::string& text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::string ToLatin1(const QString& text) {
    return text.toLatin1().toStdString();
}
// Lines as a text edit holds them: rows joined by line feeds.
inline QString RowsFromLines(const Lines& lines) {
    std::string text;
    std::size_t size = 0;
    for (const auto& line : lines) size += line.size() + 1;
    text.reserve(size);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += '\n';
        text += lines[i];
    }
    return FromLatin1(text);
}
inline QString PathFromCore(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}
inline std::string PathToCore(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

}  // namespace common
