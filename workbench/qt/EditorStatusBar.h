#pragma once

#include <QStatusBar>

class QLabel;

namespace workbench {

// The editor page's status bar: where the caret stands, the three lock keys,
// and whether typing inserts or overwrites. A last, empty panel takes up the
// rest of the width.
class EditorStatusBar : public QStatusBar {
    Q_OBJECT
  public:
    explicit EditorStatusBar(QWidget* parent = nullptr);

    // Positions count from 1; `length` and `rows` are the whole text's.
    void SetCharacter(int position, int length);
    void SetRow(int row, int rows);
    void SetColumn(int column);
    void SetOverwrite(bool overwrite);

  private:
    // Panels keep their widths whatever they show; the last one only starts
    // at its width and stretches.
    QLabel* AddPanel(QLabel* panel, int width, bool centred, bool last = false);

    int panels_ = 0;
    QLabel* character_ = nullptr;
    QLabel* row_ = nullptr;
    QLabel* column_ = nullptr;
    QLabel* mode_ = nullptr;
};

}  // namespace workbench
