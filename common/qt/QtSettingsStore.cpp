#include "common/qt/QtSettingsStore.h"

#include <QFileInfo>
#include <vector>

#include "common/core/RuntimeError.h"
#include "common/qt/Latin1.h"

namespace common {

namespace {

// Values of the section itself sit in the [General] group of the INI file,
// which QSettings addresses as no group at all.
class GroupScope {
  public:
    GroupScope(QSettings& s, const std::string& subkey) : s_(s), open_(!subkey.empty()) {
        if (open_) s_.beginGroup(FromLatin1(subkey));
    }
    ~GroupScope() {
        if (open_) s_.endGroup();
    }
    GroupScope(const GroupScope&) = delete;
    GroupScope& operator=(const GroupScope&) = delete;

  private:
    QSettings& s_;
    bool open_;
};

QString ValueFromCore(const std::string& value, settings::ValueKind kind) {
    return kind == settings::ValueKind::Name ? PathFromCore(value) : FromLatin1(value);
}

std::string ValueToCore(const QString& value, settings::ValueKind kind) {
    return kind == settings::ValueKind::Name ? PathToCore(value) : ToLatin1(value);
}

}  // namespace

QtSettingsStore::QtSettingsStore() : QtSettingsStore(DefaultLocation(), DefaultFormat()) {}

QtSettingsStore::QtSettingsStore(const QString& iniPath)
    : QtSettingsStore(iniPath, QSettings::IniFormat) {}

QtSettingsStore::QtSettingsStore(const QString& location, QSettings::Format format)
    : location_(location), format_(format) {}

namespace {

// Whether nothing stands at `path` or a regular file does; asking opens nothing.
bool FileOrNothing(const QString& path) {
    const QFileInfo file(path);
    return !file.exists() || file.isFile();
}

}  // namespace

QSettings* QtSettingsStore::Open(Access access) {
    // QSettings opens and reads the file at every sync and replaces it at a
    // write, for which it takes a lock file beside it, reading one it finds
    // there to learn whose it is: a FIFO at either place would hold the
    // program up for good, and a device would be read or replaced.
    if (format_ == QSettings::IniFormat) {
        const QString lock = location_ + QStringLiteral(".lock");
        const QString refused = !FileOrNothing(location_)                          ? location_
                                : access == Access::kWrite && !FileOrNothing(lock) ? lock
                                                                                   : QString();
        if (!refused.isEmpty()) {
            if (!refusalLogged_)
                qWarning("The settings file %s is not a regular file: the settings are %s",
                         qPrintable(refused),
                         refused == lock ? "not written" : "neither read nor written");
            refusalLogged_ = true;
            return nullptr;
        }
    }
    if (!settings_) settings_ = std::make_unique<QSettings>(location_, format_);
    return settings_.get();
}

void QtSettingsStore::StartAfreshAfterAnError() {
    if (settings_ && settings_->status() != QSettings::NoError)
        settings_ = std::make_unique<QSettings>(location_, format_);
}

QString QtSettingsStore::StoredName(const std::string& subkey, const std::string& name) {
    GroupScope group(*settings_, subkey);
    const QString wanted = FromLatin1(name);
    for (const QString& key : settings_->childKeys())
        if (key.compare(wanted, Qt::CaseInsensitive) == 0) return key;
    return {};
}

std::optional<std::string> QtSettingsStore::ReadValue(const std::string& subkey,
                                                      const std::string& name) {
    if (!Open(Access::kRead)) return std::nullopt;
    // Another program (or the pilot with an editor) may have changed the file.
    settings_->sync();
    const QString stored = StoredName(subkey, name);
    if (stored.isEmpty()) return std::nullopt;
    GroupScope group(*settings_, subkey);
    const QVariant value = settings_->value(stored);
    if (value.typeId() != QMetaType::QString) throw errors::InvalidDataType(name);
    return ValueToCore(value.toString(), settings::KindOf(subkey, name));
}

QtSettingsStore::Previous QtSettingsStore::Put(const std::string& subkey, const std::string& name,
                                               const std::string& value) {
    Previous previous{StoredName(subkey, name), {}};
    if (previous.stored.isEmpty()) previous.stored = FromLatin1(name);
    const settings::ValueKind kind = settings::KindOf(subkey, name);
    GroupScope group(*settings_, subkey);
    previous.value = settings_->value(previous.stored);
    // A text read as Latin-1 and written back as it was read keeps the
    // characters typed into the file, those outside Latin-1 too.
    const QVariant& before = previous.value;
    const bool unchanged =
        before.typeId() == QMetaType::QString && ValueToCore(before.toString(), kind) == value;
    settings_->setValue(previous.stored, unchanged ? before : ValueFromCore(value, kind));
    return previous;
}

void QtSettingsStore::Write(const std::string& subkey, const std::string& name,
                            const std::string& value) {
    WriteAll(subkey, {{name, value}});
}

void QtSettingsStore::WriteAll(const std::string& subkey, const Values& values) {
    if (values.empty()) return;
    const std::string& first = values.front().first;
    if (!Open(Access::kWrite)) throw errors::FailedToSetData(first);
    StartAfreshAfterAnError();
    std::vector<Previous> previous;
    for (const auto& [name, value] : values) previous.push_back(Put(subkey, name, value));
    settings_->sync();
    if (settings_->status() == QSettings::NoError) return;
    // QSettings keeps a value it could not store, shows it to later reads and
    // stores it at the next sync that succeeds. A failed write must stay
    // undone, so the values are taken back, the last first.
    GroupScope group(*settings_, subkey);
    for (auto it = previous.rbegin(); it != previous.rend(); ++it) {
        if (it->value.isValid())
            settings_->setValue(it->stored, it->value);
        else
            settings_->remove(it->stored);
    }
    throw errors::FailedToSetData(first);
}

void QtSettingsStore::DeleteSubkey(const std::string& subkey) {
    const std::string key = ToLatin1(DefaultLocation()) + "\\" + subkey;
    if (!Open(Access::kWrite)) throw errors::FailedToCreateKey(key);
    StartAfreshAfterAnError();
    settings_->remove(FromLatin1(subkey));
    settings_->sync();
    if (settings_->status() != QSettings::NoError) throw errors::FailedToCreateKey(key);
}

}  // namespace common
