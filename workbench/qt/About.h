#pragma once

#include <QDialog>
#include <QWidget>

#include "workbench/qt/WorkbenchContext.h"

namespace workbench {

// The program's about box: name, purpose and version.
class AboutBox : public QDialog {
    Q_OBJECT
  public:
    explicit AboutBox(QWidget* parent = nullptr);
};

// The page of thanks, with the button that opens the about box.
class TFAbout : public QWidget {
    Q_OBJECT
  public:
    explicit TFAbout(WorkbenchContext& context, QWidget* parent = nullptr);

  public slots:
    void LMDWndButtonShape1Click();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    AboutBox* LMDAboutDlg1 = nullptr;
};

}  // namespace workbench
