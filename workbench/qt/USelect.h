#pragma once

#include <QString>
#include <QWidget>
#include <string>

#include "common/core/LineFile.h"
#include "workbench/core/ReportPreparation.h"

class QLineEdit;
class QPlainTextEdit;
class QShowEvent;
class QToolButton;

namespace workbench {

struct WorkbenchContext;

// The Create Flight page: the pilot picks the planner's navigation-log
// export, sees it, presses "Prepare Log" and sees the report that was written
// to the flight folder as "Report.log".
//
// The handlers are public so that tests drive them without a mouse; a
// run-time error leaves them and reaches the application's error box.
class TFSelect : public QWidget {
    Q_OBJECT
  public:
    static constexpr const char* kExportFilter = "All files (*.*)|*.*|Planned|*.txt";

    explicit TFSelect(WorkbenchContext& context, QWidget* parent = nullptr);

    // The file dialog starts in the flight folder each time the page shows.
    void FormShow();
    // FileOpen's dialog has closed: on a confirmed name both memos load it.
    void FileOpenAfterDialog(const QString& name, bool action);
    // "Prepare Log".
    void LMDSpeedButton1Click();
    void Flightplanner();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void BrowseForExport();

    WorkbenchContext& context_;
    QLineEdit* FileOpen = nullptr;
    QToolButton* FileOpenButton = nullptr;
    QToolButton* LMDSpeedButton1 = nullptr;
    QPlainTextEdit* s = nullptr;
    QPlainTextEdit* Memo = nullptr;
    common::FileDialogOptions fileOpenDialog_;
    ReportPreparation preparation_;
};

}  // namespace workbench
