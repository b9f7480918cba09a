#pragma once

#include <QFrame>
#include <QIcon>
#include <QString>

class QAction;
class QToolButton;

namespace workbench {

// The navigation bar on the right of the main window: captioned groups of
// items, each item running an action. The bar is fixed; the pilot cannot
// rearrange it.
class NavBar : public QFrame {
    Q_OBJECT
  public:
    enum class IconSize { Large, Small };

    explicit NavBar(QWidget* parent = nullptr);

    // A new group below the existing ones.
    QWidget* AddGroup(const QString& objectName, const QString& caption, IconSize icons);
    // An item that runs `action` when clicked. It takes the action's caption
    // unless it is given one of its own.
    QToolButton* AddItem(QWidget* group, QAction* action, const QString& ownCaption = {});
};

}  // namespace workbench
