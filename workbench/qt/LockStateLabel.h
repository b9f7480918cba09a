#pragma once

#include <QLabel>
#include <optional>

class QTimer;

namespace workbench {

// A status-bar label that shows whether one of the keyboard's lock keys is
// on ("Num: On") and keeps itself up to date by looking again now and then.
class LockStateLabel : public QLabel {
    Q_OBJECT
  public:
    enum class Key { NumLock, CapsLock, ScrollLock };

    LockStateLabel(Key key, const QString& caption, QWidget* parent = nullptr, int refreshMs = 500);

    // nullopt where the platform does not tell.
    static std::optional<bool> IsOn(Key key);

  public slots:
    void Refresh();

  private:
    Key key_;
    QString caption_;
    QTimer* timer_;
};

}  // namespace workbench
