/*
 * Builds the thanks page and its about dialog with Qt widgets. TFAbout lays out the application
 * badge, a read-only centred thanks text in a script font, and a rounded button. Clicking the
 * button runs the AboutBox, created once in the constructor, as a modal dialog. paintEvent draws a
 * warm gradient and a translucent card behind the child widgets, whose backgrounds are left
 * transparent so the painting shows through.
 */
#include "workbench/qt/About.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include "workbench/qt/Artwork.h"

namespace workbench {

namespace {

const char* const kThanks =
    "Thanks to:\n"
    "\n"
    "The makers of FSUIPC, the interface module that opens the simulator to this kit\n"
    "\n"
    "The staff and all pilots of Velmara for encouragement";

// A hand-lettered look for the thanks; the first family present wins.
QFont ScriptFont() {
    QFont font;
    font.setFamilies(
        {"Monotype Corsiva", "URW Chancery L", "Z003", "TeX Gyre Chorus", "DejaVu Serif", "serif"});
    // The cursive style hint lets Qt choose a script-like face when none of the listed families is
    // installed.
    font.setStyleHint(QFont::Cursive);
    font.setItalic(true);
    font.setPointSize(17);
    return font;
}

}  // namespace

// Stacks the badge, name, description and version above a centred OK button.
// setFixedSize(sizeHint()) must stay after the last addWidget, because it locks the dialog to the
// size the finished layout asks for.
AboutBox::AboutBox(QWidget* parent) : QDialog(parent) {
    setObjectName("LMDAboutDlg1");
    setWindowTitle("About");
    // Clears the flag for the title bar's context-help button.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto* badge = new QLabel(this);
    badge->setPixmap(ApplicationIcon().pixmap(64, 64));
    badge->setAlignment(Qt::AlignCenter);

    auto* name = new QLabel("Quorvex 2004", this);
    name->setObjectName("ProductName");
    QFont nameFont = name->font();
    // The name is set at 1.8 times the label's default size, so 9 pt becomes 16.2 pt.
    nameFont.setPointSizeF(nameFont.pointSizeF() * 1.8);
    nameFont.setBold(true);
    name->setFont(nameFont);
    name->setAlignment(Qt::AlignCenter);

    auto* description = new QLabel("Report and Conversion Application for FlightSimulator", this);
    description->setObjectName("Description");
    description->setAlignment(Qt::AlignCenter);

    auto* version = new QLabel("Version 1.0b", this);
    version->setObjectName("Version");
    version->setAlignment(Qt::AlignCenter);
    version->setStyleSheet("color: #4a5a70;");

    auto* ok = new QPushButton("OK", this);
    ok->setDefault(true);
    ok->setMinimumWidth(96);
    // Accepting ends the exec loop that LMDWndButtonShape1Click started.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 24, 28, 18);
    layout->setSpacing(8);
    layout->addWidget(badge);
    layout->addWidget(name);
    layout->addWidget(description);
    layout->addWidget(version);
    layout->addSpacing(10);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    setFixedSize(sizeHint());
}

TFAbout::TFAbout(WorkbenchContext& /*context*/, QWidget* parent) : QWidget(parent) {
    setObjectName("FAbout");

    auto* memo = new QTextEdit(this);
    memo->setObjectName("Memo1");
    memo->setPlainText(kThanks);
    memo->setReadOnly(true);
    memo->setFrameShape(QFrame::NoFrame);
    memo->setFont(ScriptFont());
    memo->setStyleSheet("QTextEdit { background: transparent; color: #13294a; }");
    // Without this, the viewport would fill its own background and hide the card painted by
    // paintEvent.
    memo->viewport()->setAutoFillBackground(false);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setFocusPolicy(Qt::NoFocus);
    memo->setTextInteractionFlags(Qt::NoTextInteraction);
    // The text must be set first, because the format is merged into the blocks that already exist.
    QTextCursor all(memo->document());
    all.select(QTextCursor::Document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    // Lines are spaced at 115 percent of their normal height.
    centred.setLineHeight(115, QTextBlockFormat::ProportionalHeight);
    all.mergeBlockFormat(centred);

    auto* button = new QPushButton("About", this);
    button->setObjectName("LMDWndButtonShape1");
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumSize(120, 36);
    button->setStyleSheet(
        "QPushButton { color: white; font-weight: bold; border-radius: 18px;"
        "  border: 1px solid #0c223e;"
        "  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #3a7cc2, stop:1 #14345c); }"
        "QPushButton:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
        "  stop:0 #4b8dd3, stop:1 #1d4272); }"
        "QPushButton:pressed { background: #14345c; }");
    connect(button, &QPushButton::clicked, this, &TFAbout::LMDWndButtonShape1Click);

    // Parented to the page, so Qt deletes it with the page. It is built once and reused on every
    // click.
    LMDAboutDlg1 = new AboutBox(this);

    auto* badge = new QLabel(this);
    badge->setPixmap(ApplicationIcon().pixmap(72, 72));
    badge->setAlignment(Qt::AlignCenter);

    auto* layout = new QVBoxLayout(this);
    // These margins keep every widget inside the card, which paintEvent insets 40 pixels left and
    // right and 30 top and bottom.
    layout->setContentsMargins(70, 56, 70, 50);
    layout->setSpacing(14);
    layout->addWidget(badge);
    layout->addWidget(memo, 1);
    layout->addWidget(button, 0, Qt::AlignHCenter);
}

void TFAbout::LMDWndButtonShape1Click() {
    // exec blocks until the dialog is accepted or closed.
    LMDAboutDlg1->exec();
}

void TFAbout::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The gradient runs diagonally from the top-left to the bottom-right corner.
    QLinearGradient back(0, 0, width(), height());
    back.setColorAt(0, QColor(0xf6, 0xf1, 0xe6));
    back.setColorAt(1, QColor(0xe2, 0xd6, 0xbd));
    painter.fillRect(rect(), back);
    // A card behind the thanks, like a page laid on the desk.
    const QRectF card = QRectF(rect()).adjusted(40, 30, -40, -30);
    painter.setPen(QPen(QColor(0x9c, 0x86, 0x5c, 120), 1));
    // White at alpha 150 lets the gradient tint show faintly through the card.
    painter.setBrush(QColor(255, 255, 255, 150));
    painter.drawRoundedRect(card, 14, 14);
}

}  // namespace workbench
