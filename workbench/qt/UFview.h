#pragma once

#include <QWidget>
#include <string>

#include "common/core/LineFile.h"
#include "workbench/core/RecentFiles.h"
#include "workbench/core/UpdateLogInput.h"
#include "workbench/qt/WorkbenchContext.h"

class QMenu;
class QPlainTextEdit;
class QToolBar;
class QToolButton;

namespace workbench {

class EditorFontBoxes;
class EditorStatusBar;

// The "Open and Review" page: a plain-text editor for the navigation-log
// report (or any text file) with a one-generation backup on every save, the
// eight files used last, the editor's font and the hand-off to the mail
// program.
//
// The editor's text is 8-bit: every byte of a file is one character and
// comes back as the same byte when saved.
class TFView : public QWidget, public UpdateLogPage {
    Q_OBJECT
  public:
    explicit TFView(WorkbenchContext& context, QWidget* parent = nullptr);

    // --- What Update Log works with --------------------------------------
    // The editor's rows, as Save would write them (an empty last row is no
    // line, as in the file).
    common::Lines EditorLines() const override;
    // Replaces the whole text, as one step the pilot can undo; the caret stays
    // where it was as far as the new text reaches, and the text counts as
    // changed.
    void SetEditorLines(const common::Lines& lines) override;
    // The same as one text: lines ended by CR LF, exactly the bytes Save
    // would write.
    std::string EditorText() const;
    void SetEditorText(const std::string& text);
    void SetCaption(const std::string& caption) override;
    // The hourglass over the whole program; a second true or false is ignored.
    void SetBusyPointer(bool busy) override;
    // ----------------------------------------------------------------------

    // The file the page is bound to; "" until a file is opened or saved as.
    const std::string& CurrentFile() const { return currentFile_; }

    // Program end: writes the recent-files list to the settings, once. Runs
    // by itself when the application is about to quit.
    void WriteRecentFiles();

  public slots:
    void openClick();
    void NuovoClick();
    void OpenF(const std::string& name);
    void mruClick(const std::string& path);
    void mruClearListClick();
    void Save1Click();
    void SaveAs1Click();
    void fcSelect();
    void fcsChange();
    void LMDMemo1CursorPosChanged();
    void LMDApplicationCtrl1EditModeChange();
    void LMDSpeedButton2Click();  // Send Log
    void LMDSpeedButton1Click();  // Update Log

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void FormShow();
    void FormHide();
    void BuildToolStrip();
    void BuildEditor();
    // Reads the list of files used last and writes it back at program end.
    void KeepRecentFiles();
    void RebuildRecentMenu();

    WorkbenchContext& context_;
    std::string currentFile_;
    std::string openInitialDir_;
    RecentFiles recentFiles_;
    bool recentFilesWritten_ = false;
    bool terminating_ = false;
    bool busy_ = false;
    EditorFontBoxes* fontBoxes_ = nullptr;

    QToolBar* toolStrip = nullptr;
    QToolButton* open = nullptr;
    QMenu* mru = nullptr;
    QToolButton* Nuovo = nullptr;
    QToolButton* LMDSpeedButton6 = nullptr;  // Save
    QToolButton* LMDSpeedButton3 = nullptr;  // Save As
    QToolButton* LMDSpeedButton2 = nullptr;  // Send Log
    QToolButton* LMDSpeedButton1 = nullptr;  // Update Log
    QPlainTextEdit* LMDMemo1 = nullptr;
    EditorStatusBar* LMDStatusBar1 = nullptr;
};

}  // namespace workbench
