/*
 * Swallows a paste key in a line or text edit whenever the clipboard holds no plain text.
 */
#include "common/qt/PasteGuard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace common {

bool PasteGuard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    if (!static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) return false;
    if (!qobject_cast<QLineEdit*>(watched) && !qobject_cast<QPlainTextEdit*>(watched) &&
        !qobject_cast<QTextEdit*>(watched))
        return false;
    // When there is text, the paste goes ahead as usual.
    if (!QGuiApplication::clipboard()->text().isEmpty()) return false;
    // Accepting and returning true keeps the key from ever reaching the box.
    event->accept();
    return true;
}

}  // namespace common
