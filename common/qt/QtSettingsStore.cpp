#include "common/qt/QtSettingsStore.h"

#include <QStandardPaths>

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

QString QtSettingsStore::DefaultLocation() {
#ifdef Q_OS_WIN
    return QStringLiteral("HKEY_CURRENT_USER\\Software\\Quorvex2004");
#else
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Quorvex2004.ini");
#endif
}

QtSettingsStore::QtSettingsStore()
    : location_(DefaultLocation()),
#ifdef Q_OS_WIN
      format_(QSettings::NativeFormat),
#else
      format_(QSettings::IniFormat),
#endif
      settings_(std::make_unique<QSettings>(location_, format_)) {
}

QtSettingsStore::QtSettingsStore(const QString& iniPath)
    : location_(iniPath),
      format_(QSettings::IniFormat),
      settings_(std::make_unique<QSettings>(location_, format_)) {}

void QtSettingsStore::StartAfreshAfterAnError() {
    if (settings_->status() == QSettings::NoError) return;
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
    // Another program (or the pilot with an editor) may have changed the file.
    settings_->sync();
    const QString stored = StoredName(subkey, name);
    if (stored.isEmpty()) return std::nullopt;
    GroupScope group(*settings_, subkey);
    const QVariant value = settings_->value(stored);
    if (value.typeId() != QMetaType::QString) throw errors::InvalidDataType(name);
    return ValueToCore(value.toString(), settings::KindOf(subkey, name));
}

void QtSettingsStore::Write(const std::string& subkey, const std::string& name,
                            const std::string& value) {
    StartAfreshAfterAnError();
    QString stored = StoredName(subkey, name);
    const bool existed = !stored.isEmpty();
    if (!existed) stored = FromLatin1(name);
    const settings::ValueKind kind = settings::KindOf(subkey, name);
    QVariant before;
    {
        GroupScope group(*settings_, subkey);
        if (existed) before = settings_->value(stored);
        // A text read as Latin-1 and written back as it was read keeps the
        // characters typed into the file, those outside Latin-1 too.
        const bool unchanged =
            before.typeId() == QMetaType::QString && ValueToCore(before.toString(), kind) == value;
        settings_->setValue(stored, unchanged ? before : ValueFromCore(value, kind));
    }
    settings_->sync();
    if (settings_->status() == QSettings::NoError) return;
    // QSettings keeps a value it could not store, shows it to later reads and
    // stores it at the next sync that succeeds. A failed write must stay
    // undone, so the value is taken back.
    {
        GroupScope group(*settings_, subkey);
        if (existed)
            settings_->setValue(stored, before);
        else
            settings_->remove(stored);
    }
    throw errors::FailedToSetData(name);
}

void QtSettingsStore::DeleteSubkey(const std::string& subkey) {
    StartAfreshAfterAnError();
    settings_->remove(FromLatin1(subkey));
    settings_->sync();
    if (settings_->status() != QSettings::NoError)
        throw errors::FailedToCreateKey(ToLatin1(DefaultLocation()) + "\\" + subkey);
}

}  // namespace common
