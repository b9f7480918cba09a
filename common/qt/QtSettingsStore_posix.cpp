#include "common/qt/QtSettingsStore.h"

#include <QDir>

namespace common {

QString QtSettingsStore::DefaultLocation() {
    // The free desktops' base-folder rules count XDG_CONFIG_HOME only as an
    // absolute path. Qt takes a relative one as it stands, so each start from
    // another folder would read and write settings of its own.
    QString folder = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!QDir::isAbsolutePath(folder)) folder = QDir::homePath() + QStringLiteral("/.config");
    return folder + QStringLiteral("/Quorvex2004.ini");
}

QSettings::Format QtSettingsStore::DefaultFormat() {
    return QSettings::IniFormat;
}

}  // namespace common
