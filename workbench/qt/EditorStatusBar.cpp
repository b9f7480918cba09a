/*
 * Lays out the editor's status bar as a row of labels and updates their texts. The constructor
 * adds, in order, the character, row and column panels, one self-updating LockStateLabel per lock
 * key, the insert/overwrite panel and an empty last panel. Each goes through AddPanel, which names
 * them panel0 to panel7 in that order. The setters only rewrite the texts of the four panels kept
 * in members.
 */
#include "workbench/qt/EditorStatusBar.h"

#include <QLabel>
#include <algorithm>
#include <utility>

#include "workbench/qt/LockStateLabel.h"

namespace workbench {

namespace {

constexpr int kStatusBarHeight = 19;
constexpr int kStandardPanelWidth = 50;
constexpr int kLockPanelWidth = 55;
constexpr int kPanelPadding = 6;

// The widths were made for a small font; a larger one widens a panel rather
// than cutting its text.
int LockPanelWidth(const QLabel* panel, const QString& caption) {
    // " Off" is the longer state text, so the width holds when the key flips. If "Scroll: Off"
    // measures 60 pixels, the panel gets 66; anything under 49 pixels gets the 55 minimum.
    return std::max(kLockPanelWidth,
                    panel->fontMetrics().horizontalAdvance(caption + " Off") + kPanelPadding);
}

}  // namespace

EditorStatusBar::EditorStatusBar(QWidget* parent) : QStatusBar(parent) {
    setObjectName("LMDStatusBar1");
    setSizeGripEnabled(false);
    // Fixed at 19 pixels, the bar does not grow with a larger font; only the panel widths adapt.
    setFixedHeight(kStatusBarHeight);

    character_ = AddPanel(new QLabel(QStringLiteral("Char:Length"), this), 90, true);
    row_ = AddPanel(new QLabel(QStringLiteral("Row:Rows"), this), 70, true);
    column_ = AddPanel(new QLabel(QStringLiteral("Column"), this), 60, true);
    const std::pair<LockStateLabel::Key, const char*> locks[] = {
        {LockStateLabel::Key::NumLock, "Num:"},
        {LockStateLabel::Key::CapsLock, "Caps:"},
        {LockStateLabel::Key::ScrollLock, "Scroll:"}};
    for (const auto& [key, caption] : locks) {
        auto* lock = new LockStateLabel(key, QString::fromLatin1(caption), this);
        AddPanel(lock, LockPanelWidth(lock, QString::fromLatin1(caption)), false);
    }
    // The panel starts as "Ins", matching SetOverwrite(false).
    mode_ = AddPanel(new QLabel(QStringLiteral("Ins"), this), kStandardPanelWidth, true);
    // Empty and never kept. As the last panel it gets stretch factor 1 and a 50-pixel minimum, so
    // it takes up whatever width the fixed panels leave.
    AddPanel(new QLabel(this), kStandardPanelWidth, false, true);
}

QLabel* EditorStatusBar::AddPanel(QLabel* panel, int width, bool centred, bool last) {
    // Post-increment: the first panel is named panel0.
    panel->setObjectName(QStringLiteral("panel%1").arg(panels_++));
    if (centred) panel->setAlignment(Qt::AlignCenter);
    if (last)
        panel->setMinimumWidth(width);
    else
        panel->setFixedWidth(width);
    // Only the last panel stretches; the others stay at their fixed widths.
    addWidget(panel, last ? 1 : 0);
    return panel;
}

void EditorStatusBar::SetCharacter(int position, int length) {
    // SetCharacter(5, 120) shows "5:120".
    character_->setText(QStringLiteral("%1:%2").arg(position).arg(length));
}

void EditorStatusBar::SetRow(int row, int rows) {
    row_->setText(QStringLiteral("%1:%2").arg(row).arg(rows));
}

void EditorStatusBar::SetColumn(int column) {
    column_->setText(QString::number(column));
}

void EditorStatusBar::SetOverwrite(bool overwrite) {
    mode_->setText(overwrite ? QStringLiteral("Ovr") : QStringLiteral("Ins"));
}

}  // namespace workbench
