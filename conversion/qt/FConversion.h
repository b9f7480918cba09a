#pragma once

#include <QString>
#include <QWidget>
#include <string>

#include "common/core/Dialogs.h"
#include "conversion/core/ByteImage.h"
#include "conversion/core/ConversionOutput.h"

class QButtonGroup;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QPlainTextEdit;
class QShowEvent;

namespace common {
class FileServices;
struct PilotSettings;
}  // namespace common

namespace conversion {

// What the page reaches the outside world through; the workbench hands in its
// own services, tests their fakes. The references outlive the page.
struct ConversionContext {
    common::PilotSettings& settings;
    common::Dialogs& dialogs;
    common::FileServices& files;
};

// The Convert Flight page: the pilot names a planner waypoint file, sees it,
// converts it into an FSNavigator plan or an FS2000 flight plan in the
// temporary folder, sees the result and saves a copy where they like.
//
// The handlers are public so that tests drive them without a mouse; a
// run-time error leaves them and reaches the application's error box.
class TFConvert : public QWidget {
    Q_OBJECT
  public:
    explicit TFConvert(ConversionContext context, QWidget* parent = nullptr);
    ~TFConvert() override;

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
    // The plan's name with its browse button.
    QHBoxLayout* BuildFileRow();
    // From, To, the altitude, Convert and View File.
    QHBoxLayout* BuildCommandRow();
    QGroupBox* BuildTargets();
    void BuildMemo();
    void BrowseForPlan();
    bool ToFs2000() const;
    long double Altitude() const;
    void LoadMemo(const std::string& path);
    // Follows each change of the memo's text into memoBytes_.
    void MemoChanged(int position, int removed, int added);

    ConversionContext context_;
    QLineEdit* Fedit = nullptr;
    QPlainTextEdit* LMDMemo1 = nullptr;
    QButtonGroup* ToRadio = nullptr;
    QLineEdit* vrAlt = nullptr;
    std::string feditInitialDir_;
    // The save dialog's state between runs: starting folder, filter index
    // and default extension carry over from one command to the next.
    common::FileDialogOptions saveDialogOptions_;
    ConversionOutput output_;
    // What "View File" writes: the bytes the memo loaded, with the pilot's
    // edits, kept beside the memo because the memo cannot tell a lone CR or
    // LF from a CR LF.
    ByteImage memoBytes_;
};

}  // namespace conversion
