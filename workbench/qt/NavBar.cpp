/*
 * Builds the navigation bar as a styled frame whose vertical layout holds groups above one
 * trailing stretch. AddGroup makes a group widget with a header label and an inner layout for
 * items, and stores the group's icon size in a dynamic property. AddItem reads that property back
 * and finds the items layout as the group layout's second entry, so it only works on groups made
 * by AddGroup. The style sheet picks out headers and items by the navRole property set on them.
 */
#include "workbench/qt/NavBar.h"

#include <QAction>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>

namespace workbench {

namespace {

// Carries a group's icon size from AddGroup to AddItem.
const char* const kIconSizeProperty = "navIconSize";

// The bar is selected by its object name: a type selector names the class as
// Qt sees it, namespace included, and silently stops matching when the class
// moves.
const char* const kStyle = R"(
#dxNavBar1 {
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #1b3152, stop:1 #0f1e33);
    border-left: 1px solid #0a1424;
}
QLabel[navRole="header"] {
    color: #ffffff;
    font-weight: bold;
    padding: 7px 10px;
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #3d74ae, stop:1 #2a5385);
    border-top: 1px solid #6a9bd0;
    border-bottom: 1px solid #10243e;
}
QToolButton[navRole="item"] {
    color: #e4ecf6;
    background: transparent;
    border: 1px solid transparent;
    border-radius: 4px;
    padding: 5px;
}
QToolButton[navRole="item"]:hover {
    background: rgba(255, 255, 255, 28);
    border-color: rgba(255, 255, 255, 45);
}
QToolButton[navRole="item"]:pressed {
    background: rgba(255, 255, 255, 60);
}
)";

}  // namespace

NavBar::NavBar(QWidget* parent) : QFrame(parent) {
    setObjectName("dxNavBar1");
    // The sheet set on the bar also reaches the headers and items created inside it later.
    setStyleSheet(kStyle);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    // At first the stretch is the layout's only entry; AddGroup inserts in front of it.
    layout->addStretch(1);
}

QWidget* NavBar::AddGroup(const QString& objectName, const QString& caption, IconSize icons) {
    auto* group = new QWidget(this);
    group->setObjectName(objectName);
    // Large gives 32 and Small gives 20; AddItem reads the property back as a number, not as the
    // enum.
    group->setProperty(kIconSizeProperty, icons == IconSize::Large ? 32 : 20);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->setContentsMargins(0, 0, 0, 0);
    groupLayout->setSpacing(2);

    auto* header = new QLabel(caption, group);
    header->setProperty("navRole", "header");
    groupLayout->addWidget(header);

    auto* items = new QVBoxLayout;
    items->setContentsMargins(6, 4, 6, 2);
    items->setSpacing(2);
    groupLayout->addLayout(items);

    // Groups stack from the top; the stretch stays below the last one.
    auto* barLayout = static_cast<QVBoxLayout*>(layout());
    // The stretch sits at count() - 1. With two groups the count is 3, so the new group goes to
    // index 2, just above the stretch.
    barLayout->insertWidget(barLayout->count() - 1, group);
    return group;
}

QToolButton* NavBar::AddItem(QWidget* group, QAction* action, const QString& ownCaption) {
    const int iconSize = group->property(kIconSizeProperty).toInt();
    // Among the sizes AddGroup sets, only Large reaches 32.
    const bool large = iconSize >= 32;

    auto* item = new QToolButton(group);
    item->setProperty("navRole", "item");
    item->setText(ownCaption.isEmpty() ? action->text() : ownCaption);
    if (large) {
        item->setIcon(action->icon());
        item->setIconSize(QSize(iconSize, iconSize));
    } else {
        // The style puts the text right against a side icon; a clear strip on
        // the icon's right keeps the two apart.
        const int gap = iconSize / 3;
        // Sized in device pixels, so at ratio 2 the 26 x 20 picture is 52 x 40 pixels. Setting the
        // ratio then makes it draw at 26 x 20 and stay sharp.
        QPixmap padded(QSize(iconSize + gap, iconSize) * item->devicePixelRatio());
        padded.setDevicePixelRatio(item->devicePixelRatio());
        padded.fill(Qt::transparent);
        QPainter painter(&padded);
        // The icon fills the left square; the gap on its right stays transparent.
        action->icon().paint(&painter, QRect(0, 0, iconSize, iconSize));
        painter.end();
        item->setIcon(QIcon(padded));
        // The icon size includes the gap, so the button shows the whole padded picture and does
        // not scale it back into a square.
        item->setIconSize(QSize(iconSize + gap, iconSize));
    }
    item->setToolButtonStyle(large ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonTextBesideIcon);
    item->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    item->setCursor(Qt::PointingHandCursor);
    // Clicking an item leaves keyboard focus where it was.
    item->setFocusPolicy(Qt::NoFocus);
    // The button takes the action's text and icon only once, when built. Later changes to the
    // action do not reach it; a click just triggers the action.
    connect(item, &QToolButton::clicked, action, &QAction::trigger);

    auto* groupLayout = static_cast<QVBoxLayout*>(group->layout());
    // Entry 1 is the items layout, added by AddGroup after the header at entry 0.
    auto* items = static_cast<QVBoxLayout*>(groupLayout->itemAt(1)->layout());
    items->addWidget(item);
    return item;
}

}  // namespace workbench
