#include "common/qt/OwnFolder.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>
#include <cerrno>

namespace common {

namespace {

// The runtime folder is the user's alone, kept for the session. Only one that
// is a real folder of ours, closed to others, counts as such: a name set by
// hand may point anywhere, at another user's folder too.
QString RuntimeFolder() {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    struct stat st {};
    if (!runtime.startsWith('/') || ::lstat(runtime.constData(), &st) != 0 ||
        !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0)
        return {};
    return QDir::cleanPath(QFile::decodeName(runtime));
}

// The user's home folder: $HOME where it is a full path, else the account's.
QString HomeFolder() {
    const QByteArray home = qgetenv("HOME");
    if (home.startsWith('/')) return QFile::decodeName(home);
    const passwd* account = ::getpwuid(::geteuid());
    return account && account->pw_dir && account->pw_dir[0] == '/'
               ? QFile::decodeName(account->pw_dir)
               : QString();
}

// The cache folder of the base folder rules, which ignore a relative name.
QString CacheFolder() {
    const QByteArray cache = qgetenv("XDG_CACHE_HOME");
    if (cache.startsWith('/')) return QDir::cleanPath(QFile::decodeName(cache));
    const QString home = HomeFolder();
    return home.isEmpty() ? QString() : QDir::cleanPath(home + QStringLiteral("/.cache"));
}

// Makes each missing folder of `path` from the top down, owner-only as the
// base folder rules ask; true when `path` then is a folder.
bool MakeFolders(const QString& path) {
    const QStringList parts = QDir::cleanPath(path).split(u'/');
    QString folder;
    for (const QString& part : parts) {
        folder += part + u'/';
        if (part.isEmpty() || QFileInfo(folder).isDir()) continue;
        if (!QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            return false;
    }
    return QFileInfo(path).isDir();
}

}  // namespace

bool MakeOwnFolder(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST) return false;
    // Checked on the opened folder itself, so nothing can swap a link in
    // between the check and the change of its rights.
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    const bool ours = ::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() &&
                      ((st.st_mode & 077) == 0 || ::fchmod(fd, 0700) == 0);
    ::close(fd);
    return ours;
}

QString OwnFolder() {
    const QString runtime = RuntimeFolder();
    if (!runtime.isEmpty()) return runtime;
    // Checked at each use, as a cleaner may have taken the folder away.
    const QString cache = CacheFolder();
    const QString own = cache + QStringLiteral("/velmara");
    return !cache.isEmpty() && MakeFolders(cache) && MakeOwnFolder(own) ? own : QString();
}

QString OwnServerName(const QString& name) {
    if (name.startsWith(u'/')) return name;
    const QString folder = OwnFolder();
    return folder.isEmpty() ? QString() : folder + u'/' + name;
}

bool PeerIsSameUser(const QLocalSocket& socket) {
    const auto fd = static_cast<int>(socket.socketDescriptor());
    if (fd < 0) return false;
#ifdef SO_PEERCRED
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer &&
           peer.uid == ::geteuid();
#else
    uid_t uid = 0;
    gid_t gid = 0;
    return ::getpeereid(fd, &uid, &gid) == 0 && uid == ::geteuid();
#endif
}

bool HaveHomeTrash() {
#ifdef __APPLE__
    // The system keeps the trash there.
    return true;
#else
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty() || QDir::isRelativePath(data)) return false;
    const QString trash = data + QStringLiteral("/Trash");
    return MakeFolders(trash + QStringLiteral("/files")) &&
           MakeFolders(trash + QStringLiteral("/info"));
#endif
}

}  // namespace common
