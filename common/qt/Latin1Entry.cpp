#include "common/qt/Latin1Entry.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>

#include "common/qt/Latin1.h"

namespace common {

void Latin1PlainTextEdit::keyPressEvent(QKeyEvent* event) {
    const QString kept = KeptAsLatin1(event->text());
    if (kept == event->text()) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    QKeyEvent typed(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                    event->nativeVirtualKey(), event->nativeModifiers(), kept,
                    event->isAutoRepeat(), static_cast<quint16>(event->count()), event->device());
    QPlainTextEdit::keyPressEvent(&typed);
    event->setAccepted(typed.isAccepted());
}

void Latin1PlainTextEdit::inputMethodEvent(QInputMethodEvent* event) {
    // What is still being composed is only shown; the committed text is what
    // enters the editor.
    const QString kept = KeptAsLatin1(event->commitString());
    if (kept == event->commitString()) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent composed(event->preeditString(), event->attributes());
    composed.setCommitString(kept, event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&composed);
    event->setAccepted(composed.isAccepted());
}

void Latin1PlainTextEdit::insertFromMimeData(const QMimeData* source) {
    // Only the plain text is taken, as an 8-bit editor takes it. With none
    // there is nothing to insert, and Qt 6.4 must not be handed data without
    // a format: it reads the first of an empty list of formats and crashes.
    if (!source || source->text().isEmpty()) return;
    QMimeData plain;
    plain.setText(KeptAsLatin1(source->text()));
    QPlainTextEdit::insertFromMimeData(&plain);
}

QValidator::State Latin1Validator::validate(QString& input, int& pos) const {
    const QString kept = KeptAsLatin1(input);
    // A character of two UTF-16 units becomes one "?", so the caret moves back.
    if (kept.size() != input.size()) pos = static_cast<int>(ToLatin1(input.left(pos)).size());
    input = kept;
    return Acceptable;
}

}  // namespace common
