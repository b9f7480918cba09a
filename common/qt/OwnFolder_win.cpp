#include "common/qt/OwnFolder.h"

#include <QDir>
#include <QLocalSocket>

namespace common {

// The system gives each user a temporary folder of their own here, and a
// local server is a named pipe that the user's name keeps apart.

QString OwnFolder() {
    return QDir::cleanPath(QDir::tempPath());
}

bool MakeOwnFolder(const QString& path) {
    return QDir().mkpath(path);
}

QString OwnServerName(const QString& name) {
    return name + u'-' + qEnvironmentVariable("USERNAME");
}

bool PeerIsSameUser(const QLocalSocket&) {
    // A server made with QLocalServer::UserAccessOption admits this user alone.
    return true;
}

bool HaveHomeTrash() {
    // The recycle bin is always there.
    return true;
}

}  // namespace common
