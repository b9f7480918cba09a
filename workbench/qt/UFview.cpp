#include "workbench/qt/UFview.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QStatusBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "common/core/RuntimeError.h"
#include "common/qt/Latin1.h"
#include "workbench/core/EditorDocument.h"
#include "workbench/qt/Latin1Entry.h"
#include "workbench/qt/LockStateLabel.h"
#include "workbench/qt/UpdateLogButton.h"

namespace workbench {

namespace {

constexpr int kToolStripHeight = 35;
constexpr int kStatusBarHeight = 19;
constexpr int kStandardPanelWidth = 50;
constexpr int kPanelPadding = 6;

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
        button->setIcon(strip->style()->standardIcon(glyph));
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
    layout->addWidget(toolStrip_);

    LMDMemo1_ = new Latin1PlainTextEdit(this);
    LMDMemo1_->setObjectName("LMDMemo1");
    LMDMemo1_->setLineWrapMode(QPlainTextEdit::NoWrap);
    LMDMemo1_->setWordWrapMode(QTextOption::NoWrap);
    LMDMemo1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    LMDMemo1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Where the page's font is missing, as it is outside Windows, the editor
    // still shows a fixed-pitch face, so the report's columns line up until a
    // font from the box takes over.
    QFont pageFont(QStringLiteral("MS Sans Serif"), 8);
    pageFont.setStyleHint(QFont::TypeWriter);
    LMDMemo1_->setFont(pageFont);
    LMDMemo1_->installEventFilter(this);
    layout->addWidget(LMDMemo1_, 1);

    BuildStatusBar();
    layout->addWidget(LMDStatusBar1_);

    connect(LMDMemo1_, &QPlainTextEdit::cursorPositionChanged, this,
            &TFView::LMDMemo1CursorPosChanged);
    connect(fc_, &QComboBox::currentTextChanged, this, &TFView::fcSelect);
    connect(fcs_, &QComboBox::currentTextChanged, this, &TFView::fcsChange);

    // The page is made before the main window runs: a bad entry in the
    // settings is shown and the list keeps what was read before it, rather
    // than the program failing at every start.
    try {
        mru_.Load(context_.store);
    } catch (const common::RuntimeError& e) {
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
                context_.dialogs.ShowError(e.what());
            }
        });
    }
}

void TFView::BuildToolStrip() {
    toolStrip_ = new QToolBar(this);
    toolStrip_->setObjectName("toolStrip");
    toolStrip_->setFixedHeight(kToolStripHeight);
    toolStrip_->setMovable(false);
    toolStrip_->setFloatable(false);

    open_ =
        AddButton(toolStrip_, "open", tr("Open"), "Open file", false, QStyle::SP_DialogOpenButton);
    mruMenu_ = new QMenu(open_);
    mruMenu_->setObjectName("mru");
    open_->setMenu(mruMenu_);
    open_->setPopupMode(QToolButton::MenuButtonPopup);
    connect(open_, &QToolButton::clicked, this, &TFView::openClick);

    Nuovo_ = AddButton(toolStrip_, "Nuovo", tr("New"), "New file", false, QStyle::SP_FileIcon);
    connect(Nuovo_, &QToolButton::clicked, this, &TFView::NuovoClick);
    LMDSpeedButton6_ = AddButton(toolStrip_, "LMDSpeedButton6", tr("Save"), "Save", false,
                                 QStyle::SP_DialogSaveButton);
    connect(LMDSpeedButton6_, &QToolButton::clicked, this, &TFView::Save1Click);
    LMDSpeedButton3_ = AddButton(toolStrip_, "LMDSpeedButton3", tr("Save As"), "SaveAs", false,
                                 QStyle::SP_DriveFDIcon);
    connect(LMDSpeedButton3_, &QToolButton::clicked, this, &TFView::SaveAs1Click);
    LMDSpeedButton2_ = AddButton(toolStrip_, "LMDSpeedButton2", tr("Send Log"), "Send Log", true);
    connect(LMDSpeedButton2_, &QToolButton::clicked, this, &TFView::LMDSpeedButton2Click);

    toolStrip_->addWidget(new QLabel(QStringLiteral("Font:"), toolStrip_));
    fc_ = new QFontComboBox(toolStrip_);
    fc_->setObjectName("fc");
    fc_->setAccessibleDescription(QStringLiteral("Select Font"));
    fc_->setFixedWidth(150);
    toolStrip_->addWidget(fc_);

    toolStrip_->addWidget(new QLabel(QStringLiteral("FontSize:"), toolStrip_));
    fcs_ = new QComboBox(toolStrip_);
    fcs_->setObjectName("fcs");
    fcs_->setAccessibleDescription(QStringLiteral("Select Fontsize"));
    fcs_->setEditable(true);
    fcs_->setInsertPolicy(QComboBox::NoInsert);
    fcs_->setFixedWidth(55);
    toolStrip_->addWidget(fcs_);
    FillFontSizes();
    // The size the editor starts with.
    fcs_->setCurrentText(QStringLiteral("8"));

    LMDSpeedButton1_ =
        AddButton(toolStrip_, "LMDSpeedButton1", tr("Update Log"), "Update Log", true);
    connect(LMDSpeedButton1_, &QToolButton::clicked, this, &TFView::LMDSpeedButton1Click);
}

void TFView::BuildStatusBar() {
    LMDStatusBar1_ = new QStatusBar(this);
    LMDStatusBar1_->setObjectName("LMDStatusBar1");
    LMDStatusBar1_->setSizeGripEnabled(false);
    LMDStatusBar1_->setFixedHeight(kStatusBarHeight);

    struct Panel {
        int width;
        const char* text;
        bool centred;
    };
    const Panel plain[] = {{90, "Char:Length", true},
                           {70, "Row:Rows", true},
                           {60, "Column", true},
                           {55, "", false},
                           {55, "", false},
                           {55, "", false},
                           {kStandardPanelWidth, "Ins", true},
                           {kStandardPanelWidth, "", false}};
    const std::pair<LockStateLabel::Key, const char*> locks[] = {
        {LockStateLabel::Key::NumLock, "Num:"},
        {LockStateLabel::Key::CapsLock, "Caps:"},
        {LockStateLabel::Key::ScrollLock, "Scroll:"}};
    for (int i = 0; i < static_cast<int>(panels_.size()); ++i) {
        QLabel* label;
        if (i >= 3 && i <= 5) {
            const auto& [key, caption] = locks[i - 3];
            label = new LockStateLabel(key, QString::fromLatin1(caption), LMDStatusBar1_);
        } else {
            label = new QLabel(QString::fromLatin1(plain[i].text), LMDStatusBar1_);
        }
        label->setObjectName(QStringLiteral("panel%1").arg(i));
        if (plain[i].centred) label->setAlignment(Qt::AlignCenter);
        // The widths were made for a small font; a larger one widens a panel
        // rather than cutting its text.
        int width = plain[i].width;
        if (i >= 3 && i <= 5)
            width = std::max(width, label->fontMetrics().horizontalAdvance(
                                        QString::fromLatin1(locks[i - 3].second) + " Off") +
                                        kPanelPadding);
        const bool last = i + 1 == static_cast<int>(panels_.size());
        if (last)
            label->setMinimumWidth(width);
        else
            label->setFixedWidth(width);
        LMDStatusBar1_->addWidget(label, last ? 1 : 0);
        panels_[static_cast<std::size_t>(i)] = label;
    }
}

void TFView::RebuildRecentMenu() {
    using Kind = RecentFiles::MenuItem::Kind;
    mruMenu_->clear();
    for (const auto& item : mru_.Menu()) {
        switch (item.kind) {
            case Kind::Separator:
                mruMenu_->addSeparator();
                break;
            case Kind::Entry: {
                QAction* action = mruMenu_->addAction(common::PathFromCore(item.caption));
                const std::string path = item.path;
                connect(action, &QAction::triggered, this, [this, path] { mruClick(path); });
                break;
            }
            case Kind::ClearList: {
                QAction* action = mruMenu_->addAction(common::FromLatin1(item.caption));
                action->setStatusTip(common::FromLatin1(item.hint));
                action->setToolTip(common::FromLatin1(item.hint));
                connect(action, &QAction::triggered, this, &TFView::mruClearListClick);
                break;
            }
            case Kind::None:
                mruMenu_->addAction(common::FromLatin1(item.caption))->setEnabled(item.enabled);
                break;
        }
    }
}

common::Lines TFView::EditorLines() const {
    QString raw = LMDMemo1_->document()->toRawText();
    // Rows end in paragraph separators, and Shift+Enter makes a line
    // separator; both are line breaks in the file.
    raw.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    raw.replace(QChar::LineSeparator, QLatin1Char('\n'));
    // A NUL in a file loaded whole is text, not its end.
    return common::SplitLinesToEnd(common::ToLatin1(raw));
}

void TFView::SetEditorLines(const common::Lines& lines) {
    const int caret = LMDMemo1_->textCursor().position();
    QTextCursor all(LMDMemo1_->document());
    all.select(QTextCursor::Document);
    all.insertText(RowsText(lines));
    QTextCursor cursor = LMDMemo1_->textCursor();
    cursor.setPosition(std::min(caret, LMDMemo1_->document()->characterCount() - 1));
    LMDMemo1_->setTextCursor(cursor);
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
    mru_.Save(context_.store);
}

void TFView::openClick() {
    common::FileDialogOptions options = OpenDialogOptions(openInitialDir_);
    const auto path = context_.dialogs.OpenFileName(options);
    if (!path) return;
    LMDMemo1_->clear();
    ApplyFontBoxes();
    OpenF(*path);
    mru_.Add(*path);
    RebuildRecentMenu();
}

void TFView::OpenF(const std::string& name) {
    currentFile_ = name;
    const common::Lines lines = LoadDocument(currentFile_);
    LMDMemo1_->setPlainText(RowsText(lines));
    LMDMemo1_->moveCursor(QTextCursor::Start);
    SetCaption(FileNamePart(currentFile_));
    LMDMemo1_->document()->setModified(false);
}

void TFView::mruClick(const std::string& path) {
    if (common::FileExists(path)) {
        OpenF(path);
        mru_.Add(path);
    } else {
        mru_.Remove(path);
    }
    RebuildRecentMenu();
}

void TFView::mruClearListClick() {
    mru_.Clear();
    RebuildRecentMenu();
}

void TFView::NuovoClick() {
    LMDMemo1_->clear();
    ApplyFontBoxes();
}

void TFView::Save1Click() {
    if (currentFile_.empty()) {
        SaveAs1Click();
        return;
    }
    SaveDocument(currentFile_, EditorLines());
    LMDMemo1_->document()->setModified(false);
}

void TFView::SaveAs1Click() {
    common::FileDialogOptions options = SaveDialogOptions(currentFile_);
    const auto path = context_.dialogs.SaveFileName(options);
    if (!path) return;
    currentFile_ = *path;
    SetCaption(FileNamePart(currentFile_));
    Save1Click();
    if (terminating_ || QCoreApplication::closingDown()) return;
    mru_.Add(currentFile_);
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
    SelectFontByName(common::PathFromCore(
        context_.store.Read(common::settings::kRoot, common::settings::kFont, kEditorDefaultFont)));
    openInitialDir_ = context_.settings.FlightDir;
}

void TFView::FormHide() {
    context_.store.Write(common::settings::kRoot, common::settings::kFont,
                         common::PathToCore(fc_->currentText()));
}

void TFView::SelectFontByName(const QString& name) {
    if (fc_->currentText() == name) return;
    {
        const QSignalBlocker quiet(fc_);
        // A font this machine lacks leaves the box empty, and the editor's
        // fixed-pitch face stays as it was.
        fc_->setCurrentIndex(fc_->findText(name, Qt::MatchFixedString));
    }
    fcSelect();
}

void TFView::fcSelect() {
    FillFontSizes();
    const QString name = fc_->currentText();
    if (name.isEmpty()) return;
    QFont font = LMDMemo1_->font();
    font.setFamily(name);
    font.setStyleHint(QFont::TypeWriter);
    LMDMemo1_->setFont(font);
}

void TFView::FillFontSizes() {
    const QSignalBlocker quiet(fcs_);
    const QString text = fcs_->currentText();
    QList<int> sizes = QFontDatabase::pointSizes(fc_->currentText());
    if (sizes.isEmpty()) sizes = QFontDatabase::standardSizes();
    fcs_->clear();
    for (int size : sizes) fcs_->addItem(QString::number(size));
    fcs_->setCurrentIndex(-1);
    fcs_->setEditText(text);
}

int TFView::FontSizeValue() const {
    bool ok = false;
    const int value = fcs_->currentText().toInt(&ok);
    return ok ? value : -1;
}

void TFView::fcsChange() {
    // A box without a whole number (or a size no font has) leaves the size.
    const int size = FontSizeValue();
    if (size <= 0) return;
    QFont font = LMDMemo1_->font();
    font.setPointSize(size);
    LMDMemo1_->setFont(font);
}

void TFView::ApplyFontBoxes() {
    const QString name = fc_->currentText();
    QFont font = LMDMemo1_->font();
    if (!name.isEmpty()) font.setFamily(name);
    if (const int size = FontSizeValue(); size > 0) font.setPointSize(size);
    LMDMemo1_->setFont(font);
}

void TFView::SetPanel(int panel, const QString& text) {
    panels_[static_cast<std::size_t>(panel)]->setText(text);
}

void TFView::LMDMemo1CursorPosChanged() {
    const QTextCursor caret = LMDMemo1_->textCursor();
    const QTextDocument* doc = LMDMemo1_->document();
    SetPanel(0, QStringLiteral("%1:%2").arg(caret.position() + 1).arg(doc->characterCount() - 1));
    SetPanel(1, QStringLiteral("%1:%2").arg(caret.blockNumber() + 1).arg(doc->blockCount()));
    SetPanel(2, QString::number(caret.positionInBlock() + 1));
}

void TFView::LMDApplicationCtrl1EditModeChange() {
    SetPanel(6, LMDMemo1_->overwriteMode() ? QStringLiteral("Ovr") : QStringLiteral("Ins"));
}

bool TFView::eventFilter(QObject* watched, QEvent* event) {
    // The Insert key switches between inserting and overwriting; the editor
    // is the only place of the workbench that types in either mode.
    if (watched == LMDMemo1_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const auto modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (key->key() == Qt::Key_Insert && modifiers == Qt::NoModifier) {
            LMDMemo1_->setOverwriteMode(!LMDMemo1_->overwriteMode());
            LMDApplicationCtrl1EditModeChange();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TFView::LMDSpeedButton2Click() {
    const int result = context_.mail.SendMail(EditorText());
    if (result == MailClient::kBodyTooLarge)
        context_.dialogs.ShowError(std::string(kSendMailFailedText) + "\r\n" +
                                   kMailBodyTooLargeText);
    else if (result != 0)
        context_.dialogs.ShowError(kSendMailFailedText);
}

void TFView::LMDSpeedButton1Click() {
    UpdateLogOnPage(*this, context_);
}

}  // namespace workbench
