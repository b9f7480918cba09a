#include "workbench/qt/UDM.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include "common/core/LineFile.h"
#include "common/core/RuntimeError.h"
#include "common/qt/Latin1.h"

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace workbench {

namespace {

// True when `path` is a folder of this user's own and not a link, after
// making it (owner-only) if it was missing. A folder of ours that others may
// enter is closed to them again.
bool MakeOwnFolder(const QString& path) {
#ifdef Q_OS_UNIX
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
#else
    // The system's temporary folder is the user's own here already.
    return QDir().mkpath(path);
#endif
}

// The workbench's folder in the shared temporary folder; where others share
// that folder, a pattern whose X's become a name nobody can guess.
QString SharedFolderName(const QString& systemTemp) {
#ifdef Q_OS_UNIX
    return QDir::cleanPath(systemTemp) + QStringLiteral("/quorvexdesk-XXXXXX");
#else
    return QDir::cleanPath(systemTemp) + QStringLiteral("/quorvexdesk");
#endif
}

// A folder of the user's own for the workbench's files, made now; "" when
// none can be had.
QString NewOwnFolder(const QString& systemTemp) {
#ifdef Q_OS_UNIX
    // The runtime folder is the user's alone, kept for the session: nobody
    // else can take a name inside it. Only one that is a real folder of ours,
    // closed to others, counts as such.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    struct stat st {};
    if (runtime.startsWith('/') && ::lstat(runtime.constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
        st.st_uid == ::geteuid() && (st.st_mode & 077) == 0) {
        const QString folder = QFile::decodeName(runtime) + QStringLiteral("/quorvexdesk");
        if (MakeOwnFolder(folder)) return QDir::cleanPath(folder);
    }
    // In the shared folder any fixed name can be taken first by another user,
    // so the name is a fresh one.
    QByteArray name = QFile::encodeName(SharedFolderName(systemTemp));
    return ::mkdtemp(name.data()) ? QFile::decodeName(name) : QString();
#else
    // The system's temporary folder is the user's own here already.
    const QString folder = SharedFolderName(systemTemp);
    return MakeOwnFolder(folder) ? folder : QString();
#endif
}

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
// Makes each missing folder of `path` from the top down, owner-only as the
// desktop's rules ask of the data folder and the trash.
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
#endif

// Makes sure the user's home trash exists before Qt moves a file there: when
// it is missing, Qt's own attempt to make it can end in "files" and "info"
// folders beside the current one.
bool HaveHomeTrash() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty() || QDir::isRelativePath(data)) return false;
    const QString trash = data + QStringLiteral("/Trash");
    return MakeFolders(trash + QStringLiteral("/files")) &&
           MakeFolders(trash + QStringLiteral("/info"));
#else
    return true;
#endif
}

}  // namespace

TDM::TDM(QString systemTemp) : systemTemp_(systemTemp.isEmpty() ? QDir::tempPath() : systemTemp) {}

std::string TDM::TempFolder() {
    if (folder_.isEmpty() || !MakeOwnFolder(folder_)) folder_ = NewOwnFolder(systemTemp_);
    // Callers append a file name directly, so the separator is always there.
    const auto withSeparator = [](const QString& folder) {
        return common::PathToCore(QDir::toNativeSeparators(folder) + QDir::separator());
    };
    if (folder_.isEmpty()) {
        // Taken before the name is built, which may change errno on the way.
        const std::error_code cause = common::errors::ErrnoCause();
        throw common::errors::CannotCreateFile(withSeparator(SharedFolderName(systemTemp_)), cause);
    }
    return withSeparator(folder_);
}

std::string TDM::NewTempFile() {
    std::string folder;
    try {
        folder = TempFolder();
    } catch (const common::RuntimeError&) {
        return {};
    }
    QTemporaryFile file(common::PathFromCore(folder) + "tmpXXXXXX.tmp");
    file.setAutoRemove(false);
    if (!file.open()) return {};
    return common::PathToCore(QDir::toNativeSeparators(file.fileName()));
}

bool TDM::CopyFileOver(const std::string& from, const std::string& to) {
    const QFileInfo source(common::PathFromCore(from));
    if (!source.isFile()) return false;
    const QString target = QFileInfo(common::PathFromCore(to)).absoluteFilePath();
    // Written through a temporary file renamed over the target, so a failed
    // copy leaves the old target whole instead of a short file.
    try {
        common::ReplaceFileWhole(
            common::PathToCore(target),
            common::ReadFileBytes(common::PathToCore(source.absoluteFilePath())));
    } catch (const common::RuntimeError&) {
        return false;
    }
    return true;
}

bool TDM::DeleteToTrash(const std::string& path) {
    const QFileInfo file(common::PathFromCore(path));
    if (!file.isFile()) return false;
    const QString absolute = file.absoluteFilePath();
    if (HaveHomeTrash() && QFile::moveToTrash(absolute)) return true;
    return QFile::remove(absolute);
}

}  // namespace workbench
