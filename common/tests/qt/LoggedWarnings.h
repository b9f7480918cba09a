#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace common {

// The warnings the program writes to its log while this lives, in order; the
// log's previous handler is back when it ends. One at a time.
class LoggedWarnings {
  public:
    LoggedWarnings() : previous_(qInstallMessageHandler(Keep)) { Kept().clear(); }
    ~LoggedWarnings() { qInstallMessageHandler(previous_); }
    LoggedWarnings(const LoggedWarnings&) = delete;
    LoggedWarnings& operator=(const LoggedWarnings&) = delete;

    // Those that hold `text`: the platform may log warnings of its own.
    QStringList Holding(const QString& text) const { return Kept().filter(text); }

  private:
    static QStringList& Kept() {
        static QStringList kept;
        return kept;
    }
    static void Keep(QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtWarningMsg) Kept() << message;
    }

    QtMessageHandler previous_;
};

}  // namespace common
