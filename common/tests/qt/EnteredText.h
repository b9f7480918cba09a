#pragma once

#include <QClipboard>
#include <QCoreApplication>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QString>
#include <QTest>

namespace common {

// A text with characters outside Latin-1 (one of them beyond 16 bits), as a
// pilot may bring it in, and as an 8-bit box holds it.
inline QString BeyondLatin1() {
    return QString::fromUtf8(" Z\u00FCrich \u2708 \u0141\u00F3d\u017A \U0001F6E9");
}
inline QString KeptOfBeyondLatin1() {
    return QString::fromUtf8(" Z\u00FCrich ? ?\u00F3d? ?");
}

// The ways a text comes into a box from outside the program. A drop lands
// where the text is laid out, so the box must be shown.
struct EntryWay {
    const char* name;
    void (*enter)(QPlainTextEdit* memo, const QString& text);
};

inline constexpr EntryWay kEntryWays[] = {
    {"typed",
     [](QPlainTextEdit* memo, const QString& text) {
         for (qsizetype i = 0; i < text.size(); ++i) {
             // A character beyond 16 bits comes as one key with both halves.
             const qsizetype n = text[i].isHighSurrogate() ? 2 : 1;
             QTest::sendKeyEvent(QTest::Click, memo, Qt::Key_unknown, text.mid(i, n),
                                 Qt::NoModifier);
             i += n - 1;
         }
     }},
    {"pasted",
     [](QPlainTextEdit* memo, const QString& text) {
         QGuiApplication::clipboard()->setText(text);
         QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
     }},
    {"dropped",
     [](QPlainTextEdit* memo, const QString& text) {
         QMimeData dragged;
         dragged.setText(text);
         const QPoint at(5, 5);
         QDragEnterEvent enter(at, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
         QCoreApplication::sendEvent(memo->viewport(), &enter);
         QDragMoveEvent move(at, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
         QCoreApplication::sendEvent(memo->viewport(), &move);
         QDropEvent drop(at, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
         QCoreApplication::sendEvent(memo->viewport(), &drop);
     }},
    {"composed",
     [](QPlainTextEdit* memo, const QString& text) {
         QInputMethodEvent composing(text, {});
         QCoreApplication::sendEvent(memo, &composing);
         QInputMethodEvent committed;
         committed.setCommitString(text);
         QCoreApplication::sendEvent(memo, &committed);
     }},
};

}  // namespace common
