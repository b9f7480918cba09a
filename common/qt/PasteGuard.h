#pragma once

#include <QObject>

namespace common {

// Ctrl+V or Shift+Insert in a text box while the clipboard holds no text
// (nothing, a picture or markup only, or a program that has closed) leaves
// the box as it was. Left alone, a line edit deletes its selection, and Qt
// 6.4's text edits crash on clipboard data without a format. The application
// object watches every box of both programs with it.
class PasteGuard : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace common
