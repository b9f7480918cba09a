#include "conversion/qt/FConversion.h"

#include <QButtonGroup>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStyle>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "common/core/FileServices.h"
#include "common/core/LineFile.h"
#include "common/core/PilotSettings.h"
#include "common/core/RuntimeError.h"
#include "common/core/TextConvert.h"
#include "common/qt/Latin1.h"
#include "common/qt/Latin1Entry.h"
#include "common/qt/StandardIcon.h"
#include "conversion/core/FS2000Plan.h"
#include "conversion/core/FSNavigatorPlan.h"

namespace conversion {

namespace {

constexpr const char* kPlanFilter = "ACS-GPS|*.prg|GPS|*.txt|FSNavigator|*.fsn|FS2000|*.pln";
constexpr const char* kAnyFileFilter = "All files (*.*)|*.*";

// The altitude in whole feet: digits and backspace, the minus key puts a
// sign in front or takes it away, and every other character is refused.
// Editing keys and shortcuts pass, so a paste can still bring in anything;
// reading the value then fails.
class AltitudeEdit : public QLineEdit {
  public:
    using QLineEdit::QLineEdit;

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Minus && !(event->modifiers() & Qt::ControlModifier)) {
            ToggleSign();
            return;
        }
        const QString typed = event->text();
        const bool printable = !typed.isEmpty() && typed.at(0).isPrint();
        const bool shortcut = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
        if (printable && !shortcut && !typed.at(0).isDigit()) return;
        QLineEdit::keyPressEvent(event);
    }

  private:
    void ToggleSign() {
        const int cursor = cursorPosition();
        QString value = text();
        if (value.startsWith(QLatin1Char('-'))) {
            value.remove(0, 1);
            setText(value);
            setCursorPosition(cursor > 0 ? cursor - 1 : 0);
        } else {
            setText(QLatin1Char('-') + value);
            setCursorPosition(cursor + 1);
        }
    }
};

}  // namespace

TFConvert::TFConvert(ConversionContext context, QWidget* parent)
    : QWidget(parent), context_(context) {
    setObjectName("FConvert");
    setWindowTitle("Conversion Block");

    QHBoxLayout* fileRow = BuildFileRow();
    QHBoxLayout* commandRow = BuildCommandRow();
    BuildMemo();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fileRow);
    layout->addLayout(commandRow);
    layout->addWidget(LMDMemo1, 1);

    saveDialogOptions_.filter = kPlanFilter;
    saveDialogOptions_.filterIndex = 0;
    saveDialogOptions_.defaultExt = "pln";
}

QHBoxLayout* TFConvert::BuildFileRow() {
    auto* label = new QLabel("Load Plan to convert", this);
    Fedit = new QLineEdit(this);
    Fedit->setObjectName("Fedit");
    label->setBuddy(Fedit);
    auto* browse = new QToolButton(this);
    browse->setObjectName("FeditButton");
    browse->setIcon(common::StandardIcon(QStyle::SP_DirOpenIcon));
    connect(browse, &QToolButton::clicked, this, &TFConvert::BrowseForPlan);

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(label);
    fileRow->addWidget(Fedit, 1);
    fileRow->addWidget(browse);
    return fileRow;
}

QGroupBox* TFConvert::BuildTargets() {
    auto* toBox = new QGroupBox("To", this);
    toBox->setObjectName("ToRadio");
    ToRadio = new QButtonGroup(toBox);
    auto* toLayout = new QVBoxLayout(toBox);
    for (const char* target : {"FSNAVIGATOR", "FS-GPS"}) {
        auto* button = new QRadioButton(target, toBox);
        ToRadio->addButton(button, static_cast<int>(ToRadio->buttons().size()));
        toLayout->addWidget(button);
    }
    ToRadio->button(1)->setChecked(true);
    return toBox;
}

QHBoxLayout* TFConvert::BuildCommandRow() {
    auto* fromBox = new QGroupBox("From", this);
    fromBox->setObjectName("FromRadio");
    auto* planner = new QRadioButton("FlightPlanner", fromBox);
    planner->setChecked(true);
    (new QVBoxLayout(fromBox))->addWidget(planner);

    QGroupBox* toBox = BuildTargets();

    vrAlt = new AltitudeEdit("10000", this);
    vrAlt->setObjectName("vrAlt");
    vrAlt->setAlignment(Qt::AlignRight);
    vrAlt->setMaximumWidth(90);

    auto* convert = new QPushButton("Convert", this);
    convert->setObjectName("LMDSpeedButton1");
    connect(convert, &QPushButton::clicked, this, &TFConvert::LMDSpeedButton1Click);
    auto* view = new QToolButton(this);
    view->setObjectName("LMDSpeedButton2");
    view->setToolTip("View File");
    view->setIcon(common::StandardIcon(QStyle::SP_DialogSaveButton));
    connect(view, &QToolButton::clicked, this, &TFConvert::LMDSpeedButton2Click);

    auto* commandRow = new QHBoxLayout;
    commandRow->addWidget(fromBox);
    commandRow->addWidget(toBox);
    commandRow->addWidget(vrAlt, 0, Qt::AlignBottom);
    commandRow->addStretch(1);
    commandRow->addWidget(convert, 0, Qt::AlignBottom);
    commandRow->addWidget(view, 0, Qt::AlignBottom);
    return commandRow;
}

void TFConvert::BuildMemo() {
    // What "View File" saves is 8-bit: the memo keeps to what it can save.
    LMDMemo1 = new common::Latin1PlainTextEdit(this);
    LMDMemo1->setObjectName("LMDMemo1");
    QFont courier("Courier New");
    courier.setStyleHint(QFont::TypeWriter);
    courier.setItalic(true);
    LMDMemo1->setFont(courier);
    LMDMemo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(LMDMemo1->document(), &QTextDocument::contentsChange, this, &TFConvert::MemoChanged);
}

TFConvert::~TFConvert() {
    // The memo empties its text as it goes, after memoBytes_ is gone.
    disconnect(LMDMemo1->document(), nullptr, this, nullptr);
}

void TFConvert::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Restoring the minimised window is no new visit to the page.
    if (!event->spontaneous()) FormShow();
}

void TFConvert::FormShow() {
    feditInitialDir_ = context_.settings.FlightDir;
    saveDialogOptions_.initialDir = context_.settings.FlightDir;
}

void TFConvert::BrowseForPlan() {
    common::FileDialogOptions options;
    options.filter = kAnyFileFilter;
    options.initialDir = feditInitialDir_;
    options.fileName = common::PathToCore(Fedit->text());
    QString name;
    bool accepted = false;
    if (const auto chosen = context_.dialogs.OpenFileName(options)) {
        name = common::PathFromCore(*chosen);
        accepted = true;
        Fedit->setText(name);
        feditInitialDir_ = common::PathToCore(QFileInfo(name).absolutePath());
    } else {
        name = Fedit->text();
    }
    FeditAfterDialog(name, accepted);
}

void TFConvert::FeditAfterDialog(QString& name, bool& /*accepted*/) {
    if (!name.isEmpty()) LoadMemo(common::PathToCore(name));
}

void TFConvert::LMDSpeedButton1Click() {
    const std::string fileName = common::PathToCore(Fedit->text());
    if (fileName.empty()) return;
    if (ToFs2000()) {
        const long double altitude = Altitude();
        ConvertToFS2000Plan(fileName, altitude, context_.files, context_.dialogs, output_);
    } else {
        ConvertToFSNavigator(fileName, context_.files, output_);
    }
    LoadMemo(output_.OutFile);
    saveDialogOptions_.filterIndex = output_.OutKind;
    if (output_.OutKind == kFsnPlanKind) saveDialogOptions_.defaultExt = "fsn";
    if (output_.OutKind == kFs2000PlanKind) saveDialogOptions_.defaultExt = "pln";
    if (ToFs2000()) saveDialogOptions_.initialDir = context_.settings.FS2k4dir;
    saveDialogOptions_.fileName.clear();
    const auto target = context_.dialogs.SaveFileName(saveDialogOptions_);
    if (!target) return;
    // A copy that fails keeps the converted plan where it is, so the pilot
    // can try again; only a plan that is safely copied goes to the trash.
    if (!context_.files.CopyFileOver(output_.OutFile, *target)) {
        context_.dialogs.ShowError(common::errors::CannotCreateFile(*target).what());
        return;
    }
    context_.files.DeleteToTrash(output_.OutFile);
}

void TFConvert::LMDSpeedButton2Click() {
    if (ToFs2000()) saveDialogOptions_.initialDir = context_.settings.FS2k4dir;
    saveDialogOptions_.fileName.clear();
    const auto target = context_.dialogs.SaveFileName(saveDialogOptions_);
    if (target) common::ReplaceFileWhole(*target, memoBytes_.Bytes());
}

bool TFConvert::ToFs2000() const {
    return ToRadio->checkedId() == 1;
}

long double TFConvert::Altitude() const {
    const std::string text = common::ToLatin1(vrAlt->text());
    return text.empty() ? 0 : common::TextToInt(text);
}

void TFConvert::LoadMemo(const std::string& path) {
    ByteImage loaded(common::ReadFileBytes(path));
    LMDMemo1->setPlainText(common::FromLatin1(loaded.Rows()));
    // Taken after the memo has the text: while it takes it, its change
    // reports would make every break a typed one.
    memoBytes_ = std::move(loaded);
}

void TFConvert::MemoChanged(int position, int removed, int added) {
    // The memo counts the break that closes its last row now and then; the
    // image has no such break. Should the counts still not add up, the whole
    // text is compared, which keeps every line end that is still there.
    const std::size_t size = memoBytes_.Rows().size();
    const auto newSize = static_cast<std::size_t>(LMDMemo1->document()->characterCount() - 1);
    std::size_t from = std::min({static_cast<std::size_t>(position), size, newSize});
    std::size_t oldEnd = std::min(from + static_cast<std::size_t>(removed), size);
    std::size_t newEnd = std::min(from + static_cast<std::size_t>(added), newSize);
    if (size - (oldEnd - from) != newSize - (newEnd - from)) {
        from = 0;
        oldEnd = size;
        newEnd = newSize;
    }
    QTextCursor span(LMDMemo1->document());
    span.setPosition(static_cast<int>(from));
    span.setPosition(static_cast<int>(newEnd), QTextCursor::KeepAnchor);
    // Rows end in paragraph separators; Shift+Enter makes a line separator.
    QString rows = span.selectedText();
    rows.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    rows.replace(QChar::LineSeparator, QLatin1Char('\n'));
    memoBytes_.Replace(from, oldEnd - from, common::ToLatin1(rows));
}

}  // namespace conversion
