#include "workbench/qt/UDM.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include "common/core/LineFile.h"
#include "common/core/RuntimeError.h"
#include "common/qt/Application.h"
#include "common/qt/Latin1.h"
#include "common/qt/OwnFolder.h"

namespace workbench {

std::string TDM::TempFolder() {
    const QString own = common::OwnFolder();
    const QString folder = QDir(own).filePath(QStringLiteral("quorvexdesk"));
    // Callers append a file name directly, so the separator is always there.
    const QString named = QDir::toNativeSeparators(folder) + QDir::separator();
    if (own.isEmpty() || !common::MakeOwnFolder(folder)) {
        // Taken first: building the error's text may change errno.
        const std::error_code cause = common::errors::ErrnoCause();
        throw common::errors::CannotCreateFile(common::PathToCore(named), cause);
    }
    return common::PathToCore(named);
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
    } catch (const common::RuntimeError& error) {
        // The caller tells the pilot in the pilot's words; the system's
        // reason goes to the log here, where it is still known.
        common::Application::LogError(error);
        return false;
    }
    return true;
}

bool TDM::DeleteToTrash(const std::string& path) {
    const QFileInfo file(common::PathFromCore(path));
    if (!file.isFile()) return false;
    const QString absolute = file.absoluteFilePath();
    if (common::HaveHomeTrash() && QFile::moveToTrash(absolute)) return true;
    return QFile::remove(absolute);
}

}  // namespace workbench
