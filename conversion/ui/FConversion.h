#pragma once

#include <QString>
#include <QWidget>
#include <string>

#include "ConversionOutput.h"
#include "Dialogs.h"

class QButtonGroup;
class QLineEdit;
class QPlainTextEdit;
class QShowEvent;
struct WorkbenchContext;

// The Convert Flight page: the pilot names a planner waypoint file, sees it,
// converts it into an FSNavigator plan or an FS2000 flight plan in the
// temporary folder, sees the result and saves a copy where they like.
//
// The handlers are public so that tests drive them without a mouse; a
// run-time error leaves them and reaches the application's error box.
class TFConvert : public QWidget {
    Q_OBJECT
  public:
    explicit TFConvert(WorkbenchContext& context, QWidget* parent = nullptr);

    // Both file dialogs start in the flight folder each time the page shows.
    void FormShow();
    // Fedit's file dialog has closed; `name` is the chosen file, or after a
    // cancel the name already in the edit.
    void FeditAfterDialog(QString& name, bool& accepted);
    // "Convert".
    void LMDSpeedButton1Click();
    // "View File": saves the memo's text.
    void LMDSpeedButton2Click();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void BrowseForPlan();
    bool ToFs2000() const;
    long double Altitude() const;
    void LoadMemo(const std::string& path);
    std::string MemoBytes() const;

    WorkbenchContext& context_;
    QLineEdit* Fedit = nullptr;
    QPlainTextEdit* LMDMemo1 = nullptr;
    QButtonGroup* ToRadio = nullptr;
    QLineEdit* vrAlt = nullptr;
    std::string feditInitialDir_;
    // The save dialog's state between runs: starting folder, filter index
    // and default extension carry over from one command to the next.
    FileDialogOptions SaveDialog1;
    ConversionOutput output_;
};
