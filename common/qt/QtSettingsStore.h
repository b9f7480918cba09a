#pragma once

#include <QSettings>
#include <QString>
#include <memory>

#include "common/core/SettingsStore.h"

namespace common {

// The pilot's settings section on this machine: on Windows the registry key
// HKEY_CURRENT_USER\Software\Quorvex2004; elsewhere the INI file
// Quorvex2004.ini in the user's configuration folder ($XDG_CONFIG_HOME when it
// is an absolute path, else ~/.config), the section's own values in [General]
// and each subkey in a group of its name. The file holds the characters a
// person would type there (UTF-8); each value reaches the core as
// settings::KindOf says, and one written back as it was read stays as the file
// holds it, even where the core's Latin-1 could not hold all of its characters.
//
// The INI file is written whole at each change, through a new file renamed
// over it, so WriteAll stores all of its values or none. Something at the
// file's place that is not a regular file (a FIFO, a device, a folder) is
// never opened nor replaced: reads find no values, writes fail; at the place
// of the lock file QSettings takes for a write, writes fail.
class QtSettingsStore : public SettingsStore {
  public:
    QtSettingsStore();
    // An INI file at this path, whatever the platform (tests).
    explicit QtSettingsStore(const QString& iniPath);

    static QString DefaultLocation();

    std::optional<std::string> ReadValue(const std::string& subkey,
                                         const std::string& name) override;
    void Write(const std::string& subkey, const std::string& name,
               const std::string& value) override;
    void WriteAll(const std::string& subkey, const Values& values) override;
    void DeleteSubkey(const std::string& subkey) override;

  private:
    // What a value held before a write, to take the write back.
    struct Previous {
        QString stored;
        QVariant value;  // invalid when there was no such value
    };

    QtSettingsStore(const QString& location, QSettings::Format format);
    static QSettings::Format DefaultFormat();
    enum class Access { kRead, kWrite };
    // The section, or null while the INI file's place (or, for a write, that
    // of the lock file QSettings takes beside it) holds something other than
    // a regular file.
    QSettings* Open(Access access);
    // The stored spelling of `name` in `subkey`, or "" when there is none.
    QString StoredName(const std::string& subkey, const std::string& name);
    Previous Put(const std::string& subkey, const std::string& name, const std::string& value);
    // QSettings reports the first error it met for as long as it lives, so a
    // store that failed once starts afresh before it writes again.
    void StartAfreshAfterAnError();
    QString location_;
    QSettings::Format format_;
    std::unique_ptr<QSettings> settings_;
    bool refusalLogged_ = false;
};

}  // namespace common
