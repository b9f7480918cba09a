/*
 * A fixed-size dialog for editing the pilot's name, identifier, number and two folders, saved
 * through the shared workbench context. The constructor must build the edits first, because the
 * form rows, browse rows and tab order all use them. Each non-spontaneous show refills the edits
 * from `context_.settings` and centres the dialog on its screen. Save converts the edits back and
 * hands them to `SavePilotSettings`, closing only when that does not throw. The two browse buttons
 * share `BrowseInto`, which writes a chosen folder into the matching edit.
 */
#include "workbench/qt/UFPilot.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <limits>

#include "common/core/RuntimeError.h"
#include "common/qt/Application.h"
#include "common/qt/Latin1.h"
#include "common/qt/Latin1Entry.h"
#include "common/qt/StandardIcon.h"
#include "workbench/qt/Artwork.h"

namespace workbench {

namespace {

// Serves as both the browse buttons' tooltip and the title of the folder dialog they open.
const char* const kBrowseTitle = "FlightSim2k4";

}  // namespace

void UpperCaseEdit::keyPressEvent(QKeyEvent* event) {
    const QString typed = event->text();
    // Only an event carrying exactly one character from a to z is rewritten. Typing "q" inserts
    // "Q", while "é", digits and key combinations with longer or empty text pass through
    // unchanged.
    if (typedCapitals_ && typed.size() == 1 && typed[0] >= u'a' && typed[0] <= u'z') {
        QKeyEvent upper(event->type(), event->key(), event->modifiers(), typed.toUpper(),
                        event->isAutoRepeat(), static_cast<ushort>(event->count()));
        QLineEdit::keyPressEvent(&upper);
        // The line edit handled a copy, so its acceptance is passed back to the original event.
        // This keeps propagation to the parent the same as for an unrewritten key.
        event->setAccepted(upper.isAccepted());
        return;
    }
    QLineEdit::keyPressEvent(event);
}

TFPilot::TFPilot(WorkbenchContext& context, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      context_(context) {
    setObjectName("FPilot");
    setWindowTitle("Pilot Informations");
    setWindowIcon(ApplicationIcon());

    // Must come before BuildForm and BuildButtons, which place these edits into rows and read
    // their size hints.
    BuildEdits();
    QFormLayout* form = BuildForm();
    QHBoxLayout* buttons = BuildButtons();

    auto* heading = new QLabel(this);
    heading->setPixmap(GlyphIcon(Glyph::Pilot, 40, QColor(0x1f, 0x4e, 0x86)).pixmap(40, 40));

    auto* body = new QHBoxLayout;
    body->setSpacing(18);
    body->addWidget(heading, 0, Qt::AlignTop);
    body->addLayout(form, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 22, 20, 18);
    layout->addLayout(body);
    layout->addStretch(1);
    layout->addLayout(buttons);

    // The browse buttons are left out of the chain because they take no focus. Tab therefore runs
    // through the three edits, then Save and Exit, then the two folder edits.
    QWidget::setTabOrder(EPilot, EId);
    QWidget::setTabOrder(EId, EPilotN);
    QWidget::setTabOrder(EPilotN, LMDButton1);
    QWidget::setTabOrder(LMDButton1, LMDButton2);
    QWidget::setTabOrder(LMDButton2, fs2k4);
    QWidget::setTabOrder(fs2k4, FDir);

    // The dialog keeps this size; showEvent centres it using this fixed rect.
    setFixedSize(450, 285);
}

void TFPilot::BuildEdits() {
    auto edit = [this](const char* name) {
        auto* e = new UpperCaseEdit(this);
        e->setObjectName(name);
        // Any text is taken whole; a line edit would otherwise cut it at 32,767.
        e->setMaxLength(std::numeric_limits<int>::max());
        return e;
    };
    EPilot = edit("EPilot");
    EId = edit("EId");
    EPilotN = edit("EPilotN");
    FDir = edit("FDir");
    fs2k4 = edit("fs2k4");
    FDir->SetTypedCapitals(kFolderNamesIgnoreCase);
    fs2k4->SetTypedCapitals(kFolderNamesIgnoreCase);
    // The name, identifier and number go into 8-bit reports; the folders are
    // names the system keeps in any characters.
    auto* latin1 = new common::Latin1Validator(this);
    for (UpperCaseEdit* text : {EPilot, EId, EPilotN}) text->setValidator(latin1);
}

QHBoxLayout* TFPilot::BrowseRow(QToolButton*& button, const char* name, QLineEdit* target) {
    // A browse button sits flush against its edit and takes no focus, so tab
    // moves between the edits and buttons alone.
    button = new QToolButton(this);
    button->setObjectName(name);
    button->setIcon(common::StandardIcon(QStyle::SP_DirOpenIcon));
    button->setToolTip(kBrowseTitle);
    button->setFocusPolicy(Qt::NoFocus);
    // Matches the edit's height so the button and edit form one even row.
    button->setFixedHeight(target->sizeHint().height());
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(target, 1);
    row->addWidget(button);
    return row;
}

QFormLayout* TFPilot::BuildForm() {
    QHBoxLayout* dirRow = BrowseRow(BottoneDir, "BottoneDir", FDir);
    QHBoxLayout* fsRow = BrowseRow(LMDDockSpeedButton1, "LMDDockSpeedButton1", fs2k4);
    connect(BottoneDir, &QToolButton::clicked, this, &TFPilot::BottoneDirClick);
    connect(LMDDockSpeedButton1, &QToolButton::clicked, this, &TFPilot::LMDDockSpeedButton1Click);

    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    form->setHorizontalSpacing(12);
    form->setVerticalSpacing(10);
    form->addRow("Pilot Name ", EPilot);
    form->addRow("Pilot Id", EId);
    form->addRow("Pilot #", EPilotN);
    form->addRow("MyFlightsDir", dirRow);
    form->addRow("FS2k4-Files", fsRow);
    return form;
}

QHBoxLayout* TFPilot::BuildButtons() {
    LMDButton1 = new QPushButton("Save", this);
    LMDButton1->setObjectName("LMDButton1");
    LMDButton1->setDefault(true);
    LMDButton2 = new QPushButton("Exit", this);
    LMDButton2->setObjectName("LMDButton2");
    for (QPushButton* b : {LMDButton1, LMDButton2}) b->setMinimumWidth(96);
    connect(LMDButton1, &QPushButton::clicked, this, &TFPilot::LMDButton1Click);
    connect(LMDButton2, &QPushButton::clicked, this, &TFPilot::LMDButton2Click);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(LMDButton1);
    buttons->addWidget(LMDButton2);
    return buttons;
}

void TFPilot::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Restoring a minimised desktop is not a new showing; keep the edits.
    if (event->spontaneous()) return;
    FormShow();
    // Centring happens on every non-spontaneous show. When no screen is known, the dialog keeps
    // its last position.
    if (QScreen* desktop = screen()) move(desktop->availableGeometry().center() - rect().center());
    EPilot->setFocus();
}

void TFPilot::FormShow() {
    // The edits are read from the settings in the context, not from the store. Names convert from
    // 8-bit text, and folders convert as system paths.
    const common::PilotSettings& current = context_.settings;
    EPilot->setText(common::FromLatin1(current.PilotName));
    EId->setText(common::FromLatin1(current.ID));
    EPilotN->setText(common::FromLatin1(current.Number));
    FDir->setText(common::PathFromCore(current.FlightDir));
    fs2k4->setText(common::PathFromCore(current.FS2k4dir));
}

void TFPilot::LMDButton1Click() {
    // Starts from a default object, and only the five fields set below carry values from the
    // edits.
    common::PilotSettings edited;
    edited.PilotName = common::ToLatin1(EPilot->text());
    edited.ID = common::ToLatin1(EId->text());
    edited.Number = common::ToLatin1(EPilotN->text());
    edited.FlightDir = common::PathToCore(FDir->text());
    edited.FS2k4dir = common::PathToCore(fs2k4->text());
    try {
        common::SavePilotSettings(context_.store, edited, context_.settings);
    } catch (const common::RuntimeError& error) {
        // The pilot keeps the edits and can try again or leave with Exit.
        common::Application::LogError(error);
        context_.dialogs.ShowError(error.what());
        return;
    }
    // Runs only when saving did not throw, so a failed save keeps the dialog and its edits open.
    accept();
}

void TFPilot::LMDButton2Click() {
    reject();
}

void TFPilot::BottoneDirClick() {
    BrowseInto(FDir);
}

void TFPilot::LMDDockSpeedButton1Click() {
    BrowseInto(fs2k4);
}

void TFPilot::BrowseInto(QLineEdit* edit) {
    // The folder dialog starts at the edit's current text. A cancelled dialog returns no value and
    // leaves the edit as it was.
    if (auto chosen = context_.dialogs.BrowseFolder(kBrowseTitle, common::PathToCore(edit->text())))
        edit->setText(common::PathFromCore(*chosen));
}

}  // namespace workbench
