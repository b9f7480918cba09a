#pragma once

#include <QFont>
#include <QObject>
#include <QString>

class QComboBox;
class QFontComboBox;
class QToolBar;

namespace workbench {

// The editor page's two font boxes on its tool strip, each after its caption:
// the face, and the size, whose list follows the face. The boxes sit in the
// strip itself, so they space out like its buttons.
class EditorFontBoxes : public QObject {
    Q_OBJECT
  public:
    // Adds the captions and boxes at the end of `strip`.
    explicit EditorFontBoxes(QToolBar* strip);

    // The face box's text, "" when it selects none.
    QString Face() const;
    // Selects the face named `name` (none when the box lacks it) and tells,
    // as a choice in the box would; a name already shown changes nothing.
    void SelectFace(const QString& name);
    // The sizes the face comes in, the size box's text kept.
    void FillSizes();
    // The size box's whole number, -1 when it holds none.
    int Size() const;
    // `font` with the face and the size the boxes hold, where they hold one.
    QFont Applied(QFont font) const;

  signals:
    void FaceChanged();
    void SizeChanged();

  private:
    QFontComboBox* fc = nullptr;
    QComboBox* fcs = nullptr;
};

}  // namespace workbench
