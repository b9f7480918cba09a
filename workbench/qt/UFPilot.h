#pragma once

#include <QDialog>
#include <QLineEdit>

#include "workbench/qt/WorkbenchContext.h"

class QFormLayout;
class QHBoxLayout;
class QPushButton;
class QToolButton;

namespace workbench {

// An edit that turns the letters a to z typed into it into capitals. Text
// that the program puts in with setText keeps its case.
class UpperCaseEdit : public QLineEdit {
    Q_OBJECT
  public:
    using QLineEdit::QLineEdit;
    void SetTypedCapitals(bool on) { typedCapitals_ = on; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    bool typedCapitals_ = true;
};

// Where folder names tell capitals from small letters, a folder typed in
// capitals would name another folder, so the folder edits keep what is typed.
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
inline constexpr bool kFolderNamesIgnoreCase = true;
#else
inline constexpr bool kFolderNamesIgnoreCase = false;
#endif

// The pilot dialog: the five settings, edited and saved to the store.
class TFPilot : public QDialog {
    Q_OBJECT
  public:
    explicit TFPilot(WorkbenchContext& context, QWidget* parent = nullptr);

  public slots:
    void LMDButton1Click();           // Save
    void LMDButton2Click();           // Exit
    void BottoneDirClick();           // browse for the flight folder
    void LMDDockSpeedButton1Click();  // browse for the simulator's plan folder

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void BuildEdits();
    // The edit with its browse button on its right, the button made here.
    QHBoxLayout* BrowseRow(QToolButton*& button, const char* name, QLineEdit* target);
    QFormLayout* BuildForm();
    QHBoxLayout* BuildButtons();
    void FormShow();
    void BrowseInto(QLineEdit* edit);

    WorkbenchContext& context_;
    UpperCaseEdit* EPilot = nullptr;
    UpperCaseEdit* EId = nullptr;
    UpperCaseEdit* EPilotN = nullptr;
    UpperCaseEdit* FDir = nullptr;
    UpperCaseEdit* fs2k4 = nullptr;
    QToolButton* BottoneDir = nullptr;
    QToolButton* LMDDockSpeedButton1 = nullptr;
    QPushButton* LMDButton1 = nullptr;
    QPushButton* LMDButton2 = nullptr;
};

}  // namespace workbench
