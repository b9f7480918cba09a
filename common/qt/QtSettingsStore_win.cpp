/*
 * On Windows, settings are kept under the current user's registry key, which QSettings' native
 * format reads and writes.
 */
#include "common/qt/QtSettingsStore.h"

namespace common {

QString QtSettingsStore::DefaultLocation() {
    return QStringLiteral("HKEY_CURRENT_USER\\Software\\Quorvex2004");
}

QSettings::Format QtSettingsStore::DefaultFormat() {
    return QSettings::NativeFormat;
}

}  // namespace common
