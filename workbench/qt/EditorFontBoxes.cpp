/*
 * Adds the editor's face and size boxes to a tool strip and reads them back. The constructor
 * builds both boxes, fills the size list and only then connects each box's text changes to
 * FaceChanged and SizeChanged. SelectFace changes the face with the box's own signal blocked and
 * emits FaceChanged once itself. FillSizes rebuilds the size list for the current face and keeps
 * the typed size. Size and Applied turn the boxes' texts into a font.
 */
#include "workbench/qt/EditorFontBoxes.h"

#include <QComboBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QToolBar>

namespace workbench {

EditorFontBoxes::EditorFontBoxes(QToolBar* strip) : QObject(strip) {
    strip->addWidget(new QLabel(QStringLiteral("Font:"), strip));
    fc = new QFontComboBox(strip);
    fc->setObjectName("fc");
    fc->setAccessibleDescription(QStringLiteral("Select Font"));
    fc->setFixedWidth(150);
    strip->addWidget(fc);

    strip->addWidget(new QLabel(QStringLiteral("FontSize:"), strip));
    fcs = new QComboBox(strip);
    fcs->setObjectName("fcs");
    fcs->setAccessibleDescription(QStringLiteral("Select Fontsize"));
    fcs->setEditable(true);
    fcs->setInsertPolicy(QComboBox::NoInsert);
    fcs->setFixedWidth(55);
    strip->addWidget(fcs);
    // FillSizes keeps whatever text the box holds, which is still empty here, so the start size is
    // set after it.
    FillSizes();
    // The size the editor starts with.
    fcs->setCurrentText(QStringLiteral("8"));

    // Connected last, so setting "8" above emits no SizeChanged during construction.
    connect(fc, &QComboBox::currentTextChanged, this, &EditorFontBoxes::FaceChanged);
    connect(fcs, &QComboBox::currentTextChanged, this, &EditorFontBoxes::SizeChanged);
}

QString EditorFontBoxes::Face() const {
    return fc->currentText();
}

void EditorFontBoxes::SelectFace(const QString& name) {
    if (fc->currentText() == name) return;
    {
        // The box's own signal is blocked so FaceChanged goes out exactly once below, also when
        // findText gives -1 and the box is left empty.
        const QSignalBlocker quiet(fc);
        // A font this machine lacks leaves the box empty, and the editor's
        // fixed-pitch face stays as it was.
        fc->setCurrentIndex(fc->findText(name, Qt::MatchFixedString));
    }
    emit FaceChanged();
}

void EditorFontBoxes::FillSizes() {
    // Clearing and refilling emit nothing; the saved text is put back afterwards.
    const QSignalBlocker quiet(fcs);
    const QString text = fcs->currentText();
    QList<int> sizes = QFontDatabase::pointSizes(fc->currentText());
    // A face with no listed sizes still gets the standard list.
    if (sizes.isEmpty()) sizes = QFontDatabase::standardSizes();
    fcs->clear();
    for (int size : sizes) fcs->addItem(QString::number(size));
    // No list item is picked, so a typed "8" stays "8" even when the new face lacks size 8.
    fcs->setCurrentIndex(-1);
    fcs->setEditText(text);
}

int EditorFontBoxes::Size() const {
    bool ok = false;
    // "12" gives 12; "" or "12pt" gives -1.
    const int value = fcs->currentText().toInt(&ok);
    return ok ? value : -1;
}

QFont EditorFontBoxes::Applied(QFont font) const {
    const QString name = fc->currentText();
    if (!name.isEmpty()) font.setFamily(name);
    // A size of 0 or below, like a failed read, leaves the font's own size.
    if (const int size = Size(); size > 0) font.setPointSize(size);
    return font;
}

}  // namespace workbench
