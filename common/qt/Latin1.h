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
// A character outside Latin-1 becomes one "?", as it does in an 8-bit text
// control, whether it takes one UTF-16 unit or two.
inline std::string ToLatin1(const QString& text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.unicode() <= 0xFF) {
            bytes += static_cast<char>(c.unicode());
            continue;
        }
        bytes += '?';
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
    }
    return bytes;
}
// The text as an 8-bit text keeps it: what the pilot sees once it has been
// typed or pasted is what a save or a mail carries.
inline QString KeptAsLatin1(const QString& text) {
    return FromLatin1(ToLatin1(text));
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
// The cores open every path as UTF-8 (std::filesystem::u8path): on Windows
// that is how a name outside the ANSI code page survives; elsewhere the name's
// bytes pass as they are, so the file system's own encoding is the one to use.
inline QString PathFromCore(const std::string& path) {
#ifdef Q_OS_WIN
    return QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()));
#else
    return QFile::decodeName(QByteArray::fromStdString(path));
#endif
}
inline std::string PathToCore(const QString& path) {
#ifdef Q_OS_WIN
    return path.toUtf8().toStdString();
#else
    return QFile::encodeName(path).toStdString();
#endif
}

}  // namespace common
