#include "workbench/qt/OneInstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>

namespace workbench {

namespace {

// Per user: another user's copy on the same machine is none of ours.
QString PrivateFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QDir::tempPath();
    return folder;
}

}  // namespace

OneInstance::OneInstance(const QString& key, int callWaitMs, QObject* parent)
    : QObject(parent), callWaitMs_(callWaitMs) {
    const QString folder = PrivateFolder();
    lockPath_ = folder + "/" + key + ".lock";
#ifdef Q_OS_WIN
    serverName_ = key + "-" + qEnvironmentVariable("USERNAME");
#else
    serverName_ = folder + "/" + key + ".socket";
#endif
}

OneInstance::~OneInstance() = default;

bool OneInstance::Claim() {
    lock_ = std::make_unique<QLockFile>(lockPath_);
    // The first copy may run for days: its lock must never count as stale by
    // age. A lock left by a copy that crashed is still taken over, because its
    // process is gone.
    lock_->setStaleLockTime(0);
    if (lock_->tryLock(0)) {
        Listen();
        return true;
    }
    if (lock_->error() != QLockFile::LockFailedError) {
        // The lock file cannot be made at all (no such folder, no rights):
        // better a second copy than no workbench.
        return true;
    }
    CallFirstCopy();
    return false;
}

void OneInstance::Listen() {
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // We hold the lock, so a server of that name is a leftover of a crash.
    QLocalServer::removeServer(serverName_);
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* caller = server_->nextPendingConnection()) {
            connect(caller, &QLocalSocket::disconnected, caller, &QObject::deleteLater);
            caller->disconnectFromServer();
            emit activationRequested();
        }
    });
    // Without the server later copies still end; they only cannot call us.
    server_->listen(serverName_);
}

void OneInstance::CallFirstCopy() {
    // The first copy may hold the lock but not yet listen: try again briefly.
    QDeadlineTimer deadline(callWaitMs_);
    QLocalSocket socket;
    do {
        socket.connectToServer(serverName_);
        if (socket.waitForConnected(
                static_cast<int>(std::max<qint64>(deadline.remainingTime(), 0)))) {
            socket.disconnectFromServer();
            return;
        }
        socket.abort();
        QThread::msleep(20);
    } while (!deadline.hasExpired());
}

}  // namespace workbench
