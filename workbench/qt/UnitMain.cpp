/*
 * Builds the workbench's main window: a page host and a fixed-width navigation bar side by side,
 * in a window that cannot grow past its starting size. The constructor lays out the two parts,
 * then makes the actions, then the bar items that use them, then the pages. The pages are kept by
 * role in pages_, so each action's handler shows its page through ShowPage. Start-up then switches
 * numbers to the point mark, loads the pilot's settings into the context and appends the pilot's
 * name to the caption.
 */
#include "workbench/qt/UnitMain.h"

#include <QAction>
#include <QDialog>
#include <QHBoxLayout>
#include <QLocale>
#include <QScreen>
#include <clocale>

#include "common/core/RuntimeError.h"
#include "common/qt/Application.h"
#include "common/qt/Latin1.h"
#include "conversion/qt/FConversion.h"
#include "workbench/qt/About.h"
#include "workbench/qt/Artwork.h"
#include "workbench/qt/NavBar.h"
#include "workbench/qt/PageHost.h"
#include "workbench/qt/UFview.h"
#include "workbench/qt/UOverView.h"
#include "workbench/qt/USelect.h"

namespace workbench {

// The caption is read as Latin-1 when it becomes the title.
const char* const kMainCaption = "Velmara Reporter 2004  -  V1.0b";

namespace {

// Reports, plans and logs are read and written with a point whatever the
// pilot's regional settings say. QApplication has just taken the C library's
// numeric rules from the environment, so they are set back here, and Qt's own
// number formatting follows suit where the system locale uses another mark.
void UsePointAsDecimalSeparator() {
    // Only the numeric category is reset; the other C locale categories keep what the environment
    // gave them.
    std::setlocale(LC_NUMERIC, "C");
    // Qt's default locale changes only when the current one uses a decimal mark other than a
    // point.
    if (QLocale().decimalPoint() != QStringLiteral(".")) QLocale::setDefault(QLocale::c());
}

}  // namespace

// The flags leave out a maximise button. Together with the maximum size below, this keeps the
// window at 798×598.
TFMain::TFMain(WorkbenchContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      context_(context) {
    setObjectName("FMain");
    setWindowTitle(QString::fromLatin1(kMainCaption));
    setWindowIcon(ApplicationIcon());
    resize(kWidth, kHeight);
    setMaximumSize(kWidth, kHeight);
    // The window is centred on the screen's available area. It is left where it is when there is
    // no screen.
    if (QScreen* desktop = screen()) move(desktop->availableGeometry().center() - rect().center());

    fd = new PageHost(this);
    dxNavBar1 = new NavBar(this);
    dxNavBar1->setFixedWidth(kNavBarWidth);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The host takes all spare width, and the bar keeps its 181 pixels on the right.
    layout->addWidget(fd, 1);
    layout->addWidget(dxNavBar1);

    // This order is required: the bar's items are built from the action pointers, so the actions
    // must exist first.
    BuildActions();
    BuildNavigationBar();
    FormCreate();
}

void TFMain::BuildActions() {
    const QColor ink(0xf2, 0xf6, 0xfb);
    // Each action gets a 32-pixel glyph icon in the light ink, is owned by the window, and is
    // connected to its member handler.
    auto make = [&](const char* name, const char* caption, Glyph glyph, void (TFMain::*handler)()) {
        auto* action = new QAction(GlyphIcon(glyph, 32, ink), QString::fromLatin1(caption), this);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    Action1 = make("Action1", "Overview", Glyph::Globe, &TFMain::Action1Execute);
    Action2 = make("Action2", "Pilot Information", Glyph::Pilot, &TFMain::Action2Execute);
    Action3 = make("Action3", "About", Glyph::Info, &TFMain::Action3Execute);
    Action4 = make("Action4", "Open and Review", Glyph::Document, &TFMain::Action4Execute);
    Action5 = make("Action5", "Convert Flight", Glyph::Convert, &TFMain::Action5Execute);
    Action7 = make("Action7", "Create Flight", Glyph::NewFlight, &TFMain::Action7Execute);
}

void TFMain::BuildNavigationBar() {
    using Icons = NavBar::IconSize;
    QWidget* group1 = dxNavBar1->AddGroup("dxNavBar1Group1", "Quorvex2004", Icons::Large);
    dxNavBar1->AddItem(group1, Action1);
    // This is the item the header calls the Settings item; it triggers Action2 and so the pilot
    // dialog.
    dxNavBar1->AddItem(group1, Action2, "Settings");
    dxNavBar1->AddItem(group1, Action3);
    QWidget* group2 = dxNavBar1->AddGroup("dxNavBar1Group2", "ManageFlights", Icons::Small);
    dxNavBar1->AddItem(group2, Action7);
    dxNavBar1->AddItem(group2, Action4);
    dxNavBar1->AddItem(group2, Action5);
}

void TFMain::FormCreate() {
    // A page's number in the host is its place in this list; a page joins
    // with one line here (and its #include above).
    AddPage(Page::Overview, new TFOverView(context_), /*showNow=*/true);
    AddPage(Page::OpenAndReview, new TFView(context_));
    AddPage(Page::ConvertFlight,
            new conversion::TFConvert({context_.settings, context_.dialogs, context_.files}));
    AddPage(Page::CreateFlight, new TFSelect(context_));
    AddPage(Page::About, new TFAbout(context_));

    // This runs before the settings are loaded, so reading them already follows the point rule.
    UsePointAsDecimalSeparator();
    try {
        common::LoadPilotSettings(context_.store, context_.settings);
    } catch (const common::RuntimeError& error) {
        // The pages are there and the window works; only the name stays out
        // of the caption.
        common::Application::LogError(error);
        context_.dialogs.ShowError(error.what());
        // Returning here leaves the caption without the pilot's name, while every page stays in
        // place.
        return;
    }
    setWindowTitle(windowTitle() + " --- (Pilot Name) " +
                   common::FromLatin1(context_.settings.PilotName));
}

void TFMain::AddPage(Page role, QWidget* page, bool showNow) {
    // The array has one slot for each of the five roles. Adding a role twice keeps only the later
    // page in pages_.
    pages_[static_cast<std::size_t>(role)] = page;
    fd->AddPage(page, showNow);
}

void TFMain::ShowPage(Page role) {
    // PageOf yields nullptr for a role whose page was never added.
    fd->ShowPage(PageOf(role));
}

void TFMain::BringToFront() {
    // Clearing the minimised flag restores the window before it is raised and activated.
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

void TFMain::Action1Execute() {
    ShowPage(Page::Overview);
}

void TFMain::Action2Execute() {
    // The dialog runs modally; nothing happens while none has been set.
    if (pilotDialog_) pilotDialog_->exec();
}

void TFMain::Action3Execute() {
    ShowPage(Page::About);
}
void TFMain::Action4Execute() {
    ShowPage(Page::OpenAndReview);
}
void TFMain::Action5Execute() {
    ShowPage(Page::ConvertFlight);
}
void TFMain::Action7Execute() {
    ShowPage(Page::CreateFlight);
}

}  // namespace workbench
