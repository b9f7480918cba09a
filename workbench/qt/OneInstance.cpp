#include "workbench/qt/OneInstance.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>

#include "common/qt/OwnFolder.h"

namespace workbench {

OneInstance::OneInstance(const QString& key, int callWaitMs, QObject* parent)
    : QObject(parent), callWaitMs_(callWaitMs) {
    // Per user, in the user's own folder: another user can neither take
    // these names first nor call us through them.
    const QString folder = common::OwnFolder();
    if (folder.isEmpty()) return;
    lockPath_ = folder + u'/' + key + QStringLiteral(".lock");
    serverName_ = common::OwnServerName(key + QStringLiteral(".socket"));
}

OneInstance::~OneInstance() = default;

bool OneInstance::Claim() {
    // Without a folder of our own there is nowhere safe to keep the lock:
    // better a second copy than no workbench.
    if (lockPath_.isEmpty()) return true;
    // A lock found there is read to learn whose it is; a FIFO in its place
    // would hold the start-up for good. Anything but a file is as good as a
    // lock that cannot be made.
    const QFileInfo found(lockPath_);
    if (found.exists() && !found.isFile()) return true;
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
            const bool ours = common::PeerIsSameUser(*caller);
            connect(caller, &QLocalSocket::disconnected, caller, &QObject::deleteLater);
            caller->disconnectFromServer();
            if (ours) emit activationRequested();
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
