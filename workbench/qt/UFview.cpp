#include "workbench/qt/UFview.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QShowEvent>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "common/core/RuntimeError.h"
#include "common/qt/Application.h"
#include "common/qt/Latin1.h"
#include "common/qt/Latin1Entry.h"
#include "common/qt/StandardIcon.h"
#include "workbench/core/EditorDocument.h"
#include "workbench/qt/EditorFontBoxes.h"
#include "workbench/qt/EditorStatusBar.h"
#include "workbench/qt/UpdateLogButton.h"

namespace workbench {

namespace {

constexpr int kToolStripHeight = 35;

// The editor holds rows separated by '\n'; a document's lines are the rows,
// an empty last row being no line of its own.
QString RowsText(const common::Lines& lines) {
    QString text = common::RowsFromLines(lines);
    // So an empty last line needs a break after it to stay a line.
    if (!lines.empty() && lines.back().empty()) text += QLatin1Char('\n');
    return text;
}

QToolButton* AddButton(QToolBar* strip, const char* name, const QString& text, const QString& hint,
                       bool hintAsTooltip, QStyle::StandardPixmap glyph = QStyle::SP_CustomBase) {
    auto* button = new QToolButton(strip);
    button->setObjectName(name);
    button->setText(text);
    // The file commands are glyphs so that the whole strip, Update Log at its end,
    // fits the page at the window's size; the two report commands keep their words.
    if (glyph != QStyle::SP_CustomBase) {
        button->setIcon(common::StandardIcon(glyph));
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setAccessibleName(text);
    } else {
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
    button->setAccessibleDescription(hint);
    if (hintAsTooltip) button->setToolTip(hint);
    strip->addWidget(button);
    return button;
}

}  // namespace

TFView::TFView(WorkbenchContext& context, QWidget* parent) : QWidget(parent), context_(context) {
    setObjectName("FView");
    setWindowTitle(kEditorInitialCaption);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    BuildToolStrip();
    layout->addWidget(toolStrip);
    BuildEditor();
    layout->addWidget(LMDMemo1, 1);
    LMDStatusBar1 = new EditorStatusBar(this);
    layout->addWidget(LMDStatusBar1);

    connect(LMDMemo1, &QPlainTextEdit::cursorPositionChanged, this,
            &TFView::LMDMemo1CursorPosChanged);
    connect(fontBoxes_, &EditorFontBoxes::FaceChanged, this, &TFView::fcSelect);
    connect(fontBoxes_, &EditorFontBoxes::SizeChanged, this, &TFView::fcsChange);

    KeepRecentFiles();
}

void TFView::BuildEditor() {
    LMDMemo1 = new common::Latin1PlainTextEdit(this);
    LMDMemo1->setObjectName("LMDMemo1");
    LMDMemo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    LMDMemo1->setWordWrapMode(QTextOption::NoWrap);
    LMDMemo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    LMDMemo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Where the page's font is missing, as it is outside Windows, the editor
    // still shows a fixed-pitch face, so the report's columns line up until a
    // font from the box takes over.
    QFont pageFont(QStringLiteral("MS Sans Serif"), 8);
    pageFont.setStyleHint(QFont::TypeWriter);
    LMDMemo1->setFont(pageFont);
    LMDMemo1->installEventFilter(this);
}

void TFView::KeepRecentFiles() {
    // The page is made before the main window runs: a bad entry in the
    // settings is shown and the list keeps what was read before it, rather
    // than the program failing at every start.
    try {
        recentFiles_.Load(context_.store);
    } catch (const common::RuntimeError& e) {
        common::Application::LogError(e);
        context_.dialogs.ShowError(e.what());
    }
    RebuildRecentMenu();

    // The list lives in memory until the program ends; the page goes down
    // with the main window after the event loop has stopped, so the list is
    // written while everything is still in place.
    if (auto* app = QCoreApplication::instance()) {
        connect(app, &QCoreApplication::aboutToQuit, this, [this] {
            terminating_ = true;
            try {
                WriteRecentFiles();
            } catch (const common::RuntimeError& e) {
                common::Application::LogError(e);
                context_.dialogs.ShowError(e.what());
            }
        });
    }
}

void TFView::BuildToolStrip() {
    toolStrip = new QToolBar(this);
    toolStrip->setObjectName("toolStrip");
    toolStrip->setFixedHeight(kToolStripHeight);
    toolStrip->setMovable(false);
    toolStrip->setFloatable(false);

    open =
        AddButton(toolStrip, "open", tr("Open"), "Open file", false, QStyle::SP_DialogOpenButton);
    mru = new QMenu(open);
    mru->setObjectName("mru");
    open->setMenu(mru);
    open->setPopupMode(QToolButton::MenuButtonPopup);
    connect(open, &QToolButton::clicked, this, &TFView::openClick);

    Nuovo = AddButton(toolStrip, "Nuovo", tr("New"), "New file", false, QStyle::SP_FileIcon);
    connect(Nuovo, &QToolButton::clicked, this, &TFView::NuovoClick);
    LMDSpeedButton6 = AddButton(toolStrip, "LMDSpeedButton6", tr("Save"), "Save", false,
                                QStyle::SP_DialogSaveButton);
    connect(LMDSpeedButton6, &QToolButton::clicked, this, &TFView::Save1Click);
    LMDSpeedButton3 = AddButton(toolStrip, "LMDSpeedButton3", tr("Save As"), "SaveAs", false,
                                QStyle::SP_DriveFDIcon);
    connect(LMDSpeedButton3, &QToolButton::clicked, this, &TFView::SaveAs1Click);
    LMDSpeedButton2 = AddButton(toolStrip, "LMDSpeedButton2", tr("Send Log"), "Send Log", true);
    connect(LMDSpeedButton2, &QToolButton::clicked, this, &TFView::LMDSpeedButton2Click);

    fontBoxes_ = new EditorFontBoxes(toolStrip);

    LMDSpeedButton1 = AddButton(toolStrip, "LMDSpeedButton1", tr("Update Log"), "Update Log", true);
    connect(LMDSpeedButton1, &QToolButton::clicked, this, &TFView::LMDSpeedButton1Click);
}

void TFView::RebuildRecentMenu() {
    using Kind = RecentFiles::MenuItem::Kind;
    mru->clear();
    for (const auto& item : recentFiles_.Menu()) {
        switch (item.kind) {
            case Kind::Separator:
                mru->addSeparator();
                break;
            case Kind::Entry: {
                QAction* action = mru->addAction(common::PathFromCore(item.caption));
                const std::string path = item.path;
                connect(action, &QAction::triggered, this, [this, path] { mruClick(path); });
                break;
            }
            case Kind::ClearList: {
                QAction* action = mru->addAction(common::FromLatin1(item.caption));
                action->setStatusTip(common::FromLatin1(item.hint));
                action->setToolTip(common::FromLatin1(item.hint));
                connect(action, &QAction::triggered, this, &TFView::mruClearListClick);
                break;
            }
            case Kind::None:
                mru->addAction(common::FromLatin1(item.caption))->setEnabled(item.enabled);
                break;
        }
    }
}

common::Lines TFView::EditorLines() const {
    QString raw = LMDMemo1->document()->toRawText();
    // Rows end in paragraph separators, and Shift+Enter makes a line
    // separator; both are line breaks in the file.
    raw.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    raw.replace(QChar::LineSeparator, QLatin1Char('\n'));
    // A NUL in a file loaded whole is text, not its end.
    return common::SplitLinesToEnd(common::ToLatin1(raw));
}

void TFView::SetEditorLines(const common::Lines& lines) {
    const int caret = LMDMemo1->textCursor().position();
    QTextCursor all(LMDMemo1->document());
    all.select(QTextCursor::Document);
    all.insertText(RowsText(lines));
    QTextCursor cursor = LMDMemo1->textCursor();
    cursor.setPosition(std::min(caret, LMDMemo1->document()->characterCount() - 1));
    LMDMemo1->setTextCursor(cursor);
}

std::string TFView::EditorText() const {
    return common::JoinLines(EditorLines());
}

void TFView::SetEditorText(const std::string& text) {
    SetEditorLines(common::SplitLinesToEnd(text));
}

void TFView::SetCaption(const std::string& caption) {
    setWindowTitle(common::FromLatin1(caption));
}

void TFView::SetBusyPointer(bool busy) {
    if (busy == busy_) return;
    busy_ = busy;
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

void TFView::WriteRecentFiles() {
    if (recentFilesWritten_) return;
    recentFilesWritten_ = true;
    recentFiles_.Save(context_.store);
}

void TFView::openClick() {
    common::FileDialogOptions options = OpenDialogOptions(openInitialDir_);
    const auto path = context_.dialogs.OpenFileName(options);
    if (!path) return;
    LMDMemo1->clear();
    LMDMemo1->setFont(fontBoxes_->Applied(LMDMemo1->font()));
    OpenF(*path);
    recentFiles_.Add(*path);
    RebuildRecentMenu();
}

void TFView::OpenF(const std::string& name) {
    currentFile_ = name;
    const common::Lines lines = LoadDocument(currentFile_);
    LMDMemo1->setPlainText(RowsText(lines));
    LMDMemo1->moveCursor(QTextCursor::Start);
    SetCaption(FileNamePart(currentFile_));
    LMDMemo1->document()->setModified(false);
}

void TFView::mruClick(const std::string& path) {
    if (common::FileExists(path)) {
        OpenF(path);
        recentFiles_.Add(path);
    } else {
        recentFiles_.Remove(path);
    }
    RebuildRecentMenu();
}

void TFView::mruClearListClick() {
    recentFiles_.Clear();
    RebuildRecentMenu();
}

void TFView::NuovoClick() {
    LMDMemo1->clear();
    LMDMemo1->setFont(fontBoxes_->Applied(LMDMemo1->font()));
}

void TFView::Save1Click() {
    if (currentFile_.empty()) {
        SaveAs1Click();
        return;
    }
    SaveDocument(currentFile_, EditorLines());
    LMDMemo1->document()->setModified(false);
}

void TFView::SaveAs1Click() {
    common::FileDialogOptions options = SaveDialogOptions(currentFile_);
    const auto path = context_.dialogs.SaveFileName(options);
    if (!path) return;
    currentFile_ = *path;
    SetCaption(FileNamePart(currentFile_));
    Save1Click();
    if (terminating_ || QCoreApplication::closingDown()) return;
    recentFiles_.Add(currentFile_);
    RebuildRecentMenu();
}

void TFView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Minimising and restoring the window is no change of page.
    if (!event->spontaneous()) FormShow();
}

void TFView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (!event->spontaneous()) FormHide();
}

void TFView::closeEvent(QCloseEvent* event) {
    // Nothing is ever asked before closing, unsaved text or not.
    event->accept();
}

void TFView::FormShow() {
    // A font name is one the system gives, like a folder's, and crosses as one.
    fontBoxes_->SelectFace(common::PathFromCore(
        context_.store.Read(common::settings::kRoot, common::settings::kFont, kEditorDefaultFont)));
    openInitialDir_ = context_.settings.FlightDir;
}

void TFView::FormHide() {
    context_.store.Write(common::settings::kRoot, common::settings::kFont,
                         common::PathToCore(fontBoxes_->Face()));
}

void TFView::fcSelect() {
    fontBoxes_->FillSizes();
    const QString name = fontBoxes_->Face();
    if (name.isEmpty()) return;
    QFont font = LMDMemo1->font();
    font.setFamily(name);
    font.setStyleHint(QFont::TypeWriter);
    LMDMemo1->setFont(font);
}

void TFView::fcsChange() {
    // A box without a whole number (or a size no font has) leaves the size.
    const int size = fontBoxes_->Size();
    if (size <= 0) return;
    QFont font = LMDMemo1->font();
    font.setPointSize(size);
    LMDMemo1->setFont(font);
}

void TFView::LMDMemo1CursorPosChanged() {
    const QTextCursor caret = LMDMemo1->textCursor();
    const QTextDocument* doc = LMDMemo1->document();
    LMDStatusBar1->SetCharacter(caret.position() + 1, doc->characterCount() - 1);
    LMDStatusBar1->SetRow(caret.blockNumber() + 1, doc->blockCount());
    LMDStatusBar1->SetColumn(caret.positionInBlock() + 1);
}

void TFView::LMDApplicationCtrl1EditModeChange() {
    LMDStatusBar1->SetOverwrite(LMDMemo1->overwriteMode());
}

bool TFView::eventFilter(QObject* watched, QEvent* event) {
    // The Insert key switches between inserting and overwriting; the editor
    // is the only place of the workbench that types in either mode.
    if (watched == LMDMemo1 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const auto modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (key->key() == Qt::Key_Insert && modifiers == Qt::NoModifier) {
            LMDMemo1->setOverwriteMode(!LMDMemo1->overwriteMode());
            LMDApplicationCtrl1EditModeChange();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

namespace {

void ShowSendMailResult(common::Dialogs& dialogs, int result) {
    if (result == MailClient::kBodyTooLarge)
        dialogs.ShowError(std::string(kSendMailFailedText) + "\r\n" + kMailBodyTooLargeText);
    else if (result != 0)
        dialogs.ShowError(kSendMailFailedText);
}

}  // namespace

void TFView::LMDSpeedButton2Click() {
    // The mail program may be slow to take the message. The page answers
    // meanwhile, under the busy pointer, and the button waits with it: a
    // second click is no second message. A failure that comes to light only
    // after the wait is shown when it comes.
    QPointer<TFView> page(this);
    context_.mail.OnLateFailure([page](int result) {
        if (page) ShowSendMailResult(page->context_.dialogs, result);
    });
    LMDSpeedButton2->setEnabled(false);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const int result = context_.mail.SendMail(EditorText());
    QGuiApplication::restoreOverrideCursor();
    LMDSpeedButton2->setEnabled(true);
    ShowSendMailResult(context_.dialogs, result);
}

void TFView::LMDSpeedButton1Click() {
    UpdateLogOnPage(*this, context_);
}

}  // namespace workbench
