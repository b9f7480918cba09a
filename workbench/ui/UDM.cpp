#include "UDM.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include "Latin1.h"
#include "LineFile.h"
#include "RuntimeError.h"

TDM::TDM(QString tempFolder) : tempFolder_(tempFolder.isEmpty() ? QDir::tempPath() : tempFolder) {}

std::string TDM::TempFolder() {
    // Callers append a file name directly, so the separator is always there.
    QString folder = QDir::toNativeSeparators(QDir::cleanPath(tempFolder_));
    if (!folder.endsWith(QDir::separator())) folder += QDir::separator();
    return PathToCore(folder);
}

std::string TDM::NewTempFile() {
    QTemporaryFile file(PathFromCore(TempFolder()) + "tmpXXXXXX.tmp");
    file.setAutoRemove(false);
    if (!file.open()) return {};
    return PathToCore(QDir::toNativeSeparators(file.fileName()));
}

bool TDM::CopyFile(const std::string& from, const std::string& to) {
    const QFileInfo source(PathFromCore(from));
    if (!source.isFile()) return false;
    const QString target = QFileInfo(PathFromCore(to)).absoluteFilePath();
    // Written through a temporary file renamed over the target, so a failed
    // copy leaves the old target whole instead of a short file.
    try {
        ReplaceFile(PathToCore(target), ReadFileBytes(PathToCore(source.absoluteFilePath())));
    } catch (const RuntimeError&) {
        return false;
    }
    return true;
}

bool TDM::DeleteToTrash(const std::string& path) {
    const QFileInfo file(PathFromCore(path));
    if (!file.isFile()) return false;
    return QFile::moveToTrash(file.absoluteFilePath());
}
