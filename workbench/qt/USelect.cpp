#include "workbench/qt/USelect.h"

#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QStyle>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/core/Locale.h"
#include "common/qt/Latin1.h"
#include "common/qt/Latin1Entry.h"
#include "common/qt/StandardIcon.h"
#include "workbench/qt/WorkbenchContext.h"

namespace workbench {

namespace {

// The report's memo passes Return on, as the page's memo always has: the
// pilot reads the report here and edits it on the editor page. Ctrl+Return
// still breaks a line. What the pilot types there reaches the report, 8-bit.
class ReportMemo : public common::Latin1PlainTextEdit {
  public:
    using Latin1PlainTextEdit::Latin1PlainTextEdit;

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (isReturn && !(event->modifiers() & Qt::ControlModifier)) {
            event->ignore();
            return;
        }
        Latin1PlainTextEdit::keyPressEvent(event);
    }
};

// A memo's lines, byte for byte: the raw text keeps every character the plain
// text would turn into another (a no-break space becomes a blank there).
common::Lines MemoLines(const QPlainTextEdit* memo) {
    const QString raw = memo->document()->toRawText();
    if (raw.isEmpty()) return {};
    common::Lines lines;
    for (const QString& line : raw.split(QChar::ParagraphSeparator))
        lines.push_back(common::ToLatin1(line));
    return lines;
}

void SetMemoLines(QPlainTextEdit* memo, const common::Lines& lines) {
    if (MemoLines(memo) == lines) return;
    memo->setPlainText(common::RowsFromLines(lines));
}

}  // namespace

TFSelect::TFSelect(WorkbenchContext& context, QWidget* parent)
    : QWidget(parent), context_(context), preparation_(context.dialogs, context.files) {
    setObjectName("FSelect");
    setWindowTitle("Select Plan");
    resize(638, 529);

    auto* label = new QLabel("Planner navigation log", this);
    FileOpen = new QLineEdit(this);
    FileOpen->setObjectName("FileOpen");
    label->setBuddy(FileOpen);
    FileOpenButton = new QToolButton(this);
    FileOpenButton->setObjectName("FileOpenButton");
    FileOpenButton->setIcon(common::StandardIcon(QStyle::SP_DirOpenIcon));
    connect(FileOpenButton, &QToolButton::clicked, this, &TFSelect::BrowseForExport);

    auto* buttonPanel = new QFrame(this);
    buttonPanel->setObjectName("Panel1");
    buttonPanel->setFrameShape(QFrame::StyledPanel);
    LMDSpeedButton1 = new QToolButton(buttonPanel);
    LMDSpeedButton1->setObjectName("LMDSpeedButton1");
    LMDSpeedButton1->setText("Prepare Log");
    LMDSpeedButton1->setToolTip("Prepare Log");
    LMDSpeedButton1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    LMDSpeedButton1->setIcon(common::StandardIcon(QStyle::SP_FileDialogDetailedView));
    connect(LMDSpeedButton1, &QToolButton::clicked, this, &TFSelect::LMDSpeedButton1Click);
    (new QHBoxLayout(buttonPanel))->addWidget(LMDSpeedButton1);

    s = new ReportMemo(this);
    s->setObjectName("s");
    QFont courier("Courier New");
    courier.setStyleHint(QFont::TypeWriter);
    s->setFont(courier);
    s->setLineWrapMode(QPlainTextEdit::NoWrap);
    s->setWordWrapMode(QTextOption::NoWrap);

    Memo = new common::Latin1PlainTextEdit(this);
    Memo->setObjectName("Memo");
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo->setVisible(false);

    auto* top = new QHBoxLayout;
    top->addWidget(label);
    top->addWidget(FileOpen, 1);
    top->addWidget(FileOpenButton);
    top->addStretch(0);
    top->addWidget(buttonPanel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(s, 1);

    fileOpenDialog_.filter = kExportFilter;
    fileOpenDialog_.filterIndex = 2;
}

void TFSelect::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Restoring the minimised window is no new visit to the page.
    if (!event->spontaneous()) FormShow();
}

void TFSelect::FormShow() {
    fileOpenDialog_.initialDir = context_.settings.FlightDir;
}

void TFSelect::BrowseForExport() {
    common::FileDialogOptions options = fileOpenDialog_;
    options.fileName = common::PathToCore(FileOpen->text());
    QString name = FileOpen->text();
    bool action = false;
    const auto chosen = context_.dialogs.OpenFileName(options);
    fileOpenDialog_.filterIndex = options.filterIndex;
    if (chosen) {
        name = common::PathFromCore(*chosen);
        action = true;
        FileOpen->setText(name);
    }
    FileOpenAfterDialog(name, action);
}

void TFSelect::FileOpenAfterDialog(const QString& name, bool action) {
    if (!action) return;
    // Read once: a file that cannot be read leaves both memos as they were.
    const common::Lines lines = common::LoadLines(common::PathToCore(name));
    SetMemoLines(Memo, lines);
    SetMemoLines(s, lines);
}

void TFSelect::LMDSpeedButton1Click() {
    Flightplanner();
}

void TFSelect::Flightplanner() {
    common::Lines shown = MemoLines(s);
    common::Lines working = MemoLines(Memo);
    // A run that fails keeps what it had done, and the page shows it.
    auto showRun = [&] {
        SetMemoLines(s, shown);
        SetMemoLines(Memo, working);
    };
    try {
        preparation_.Flightplanner(shown, working, context_.settings, context_.locale,
                                   common::Today());
    } catch (...) {
        showRun();
        throw;
    }
    showRun();
}

}  // namespace workbench
