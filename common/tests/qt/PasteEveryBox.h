#pragma once

#include <QAbstractSpinBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>
#include <QWidget>

namespace common {

// What the clipboard may hold when the pilot presses Ctrl+V. Only the last
// holds text.
enum class ClipboardHolds { Nothing, NoFormat, Image, Html, Text };

struct ClipboardCase {
    const char* name;
    ClipboardHolds holds;
};

inline constexpr ClipboardCase kClipboardCases[] = {
    {"cleared", ClipboardHolds::Nothing},
    // What the system clipboard gives once the program that copied has closed.
    {"no format", ClipboardHolds::NoFormat},
    {"image only", ClipboardHolds::Image},
    {"HTML only", ClipboardHolds::Html},
    {"text", ClipboardHolds::Text},
};

inline void FillClipboard(ClipboardHolds holds, const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (holds == ClipboardHolds::Nothing) {
        clipboard->clear();
        return;
    }
    auto* data = new QMimeData;
    if (holds == ClipboardHolds::Image) {
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        data->setImageData(picture);
    }
    if (holds == ClipboardHolds::Html) data->setHtml("<b>bold</b>");
    if (holds == ClipboardHolds::Text) data->setText(text);
    clipboard->setMimeData(data);
}

// The text of a box a pilot could paste into, and whether it takes a paste.
struct TextBox {
    QWidget* widget = nullptr;
    bool editable = false;
    QString Text() const {
        if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) return plain->toPlainText();
        if (auto* rich = qobject_cast<QTextEdit*>(widget)) return rich->toPlainText();
        return qobject_cast<QLineEdit*>(widget)->text();
    }
};

// Every text box under `root`, the line edits inside combo and spin boxes
// included.
inline QList<TextBox> TextBoxes(const QWidget* root) {
    QList<TextBox> boxes;
    for (auto* plain : root->findChildren<QPlainTextEdit*>())
        boxes.append({plain, !plain->isReadOnly()});
    for (auto* rich : root->findChildren<QTextEdit*>()) boxes.append({rich, !rich->isReadOnly()});
    for (auto* line : root->findChildren<QLineEdit*>()) boxes.append({line, !line->isReadOnly()});
    return boxes;
}

// The object names of the boxes under `root` that take a paste.
inline QStringList EditableBoxNames(const QWidget* root) {
    QStringList names;
    for (const TextBox& box : TextBoxes(root))
        if (box.editable) names << box.widget->objectName();
    return names;
}

// Ctrl+V, pressed in the box with each kind of clipboard: a clipboard
// without text leaves the box as it was, text goes into an editable box.
inline void PasteInto(const TextBox& box) {
    const QString pasted = QStringLiteral("12");
    const QByteArray name = box.widget->metaObject()->className() + QByteArray(" ") +
                            box.widget->objectName().toLatin1();
    for (const ClipboardCase& c : kClipboardCases) {
        const QString before = box.Text();
        FillClipboard(c.holds, pasted);
        QTest::keyClick(box.widget, Qt::Key_V, Qt::ControlModifier);
        const QByteArray what = name + ", " + c.name;
        if (c.holds == ClipboardHolds::Text && box.editable)
            QVERIFY2(box.Text().contains(pasted), what.constData());
        else
            QVERIFY2(box.Text() == before, what.constData());
    }
}

inline void PasteIntoEveryBox(const QWidget* root) {
    for (const TextBox& box : TextBoxes(root)) {
        PasteInto(box);
        if (QTest::currentTestFailed()) return;
    }
}

}  // namespace common
