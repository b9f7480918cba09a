#pragma once

#include <QApplication>
#include <QList>
#include <QMessageBox>

namespace common {

// The message boxes on screen, whoever opened them and whether or not
// anything waits for their answer.
inline QList<QMessageBox*> OpenMessageBoxes() {
    QList<QMessageBox*> open;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (box && box->isVisible()) open << box;
    }
    return open;
}

}  // namespace common
