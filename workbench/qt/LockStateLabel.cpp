#include "workbench/qt/LockStateLabel.h"

#include <QTimer>

namespace workbench {

LockStateLabel::LockStateLabel(Key key, const QString& caption, QWidget* parent, int refreshMs)
    : QLabel(parent), key_(key), caption_(caption), timer_(new QTimer(this)) {
    connect(timer_, &QTimer::timeout, this, &LockStateLabel::Refresh);
    timer_->start(refreshMs);
    Refresh();
}

void LockStateLabel::Refresh() {
    // A state nobody can tell is shown as off: the lights are off too when
    // there are none.
    const bool on = IsOn(key_).value_or(false);
    const QString text = caption_ + (on ? QStringLiteral(" On") : QStringLiteral(" Off"));
    if (text != this->text()) setText(text);
}

}  // namespace workbench
