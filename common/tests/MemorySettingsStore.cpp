/*
 * Keeps settings in memory as a map from a lower-cased subkey to a list of named values, so
 * subkeys and value names both match in any case. Write and PutNonText go through Slot, which
 * finds the value or appends it under the spelling given, so a value keeps its first spelling and
 * its place. A value without text stands for one of another type, and reading it throws. Write
 * checks the refused names before logging, so the log holds only writes that took effect.
 */
#include "common/tests/MemorySettingsStore.h"

#include <cctype>

#include "common/core/RuntimeError.h"

namespace common {

std::string MemorySettingsStore::Lower(const std::string& s) {
    std::string out = s;
    // The cast to unsigned char keeps std::tolower defined for bytes above 127.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::optional<std::string> MemorySettingsStore::ReadValue(const std::string& subkey,
                                                          const std::string& name) {
    auto key = keys_.find(Lower(subkey));
    if (key == keys_.end()) return std::nullopt;
    for (const auto& v : key->second) {
        if (!SameNameIgnoringCase(v.name, name)) continue;
        // A value that is present but holds no text throws rather than counting as missing, so a
        // caller's default never hides it.
        if (!v.text) throw errors::InvalidDataType(name);
        return v.text;
    }
    return std::nullopt;
}

void MemorySettingsStore::Write(const std::string& subkey, const std::string& name,
                                const std::string& value) {
    // The refusal comes before the log and the store are touched, so a refused write leaves no
    // trace.
    if (refused_.count(Lower(name))) throw errors::FailedToSetData(name);
    writeLog_.push_back(subkey + "/" + name + "=" + value);
    Slot(subkey, name).text = value;
}

void MemorySettingsStore::DeleteSubkey(const std::string& subkey) {
    keys_.erase(Lower(subkey));
}

void MemorySettingsStore::PutNonText(const std::string& subkey, const std::string& name) {
    Slot(subkey, name).text.reset();
}

MemorySettingsStore::Value& MemorySettingsStore::Slot(const std::string& subkey,
                                                      const std::string& name) {
    // operator[] creates the subkey when absent, so PutNonText alone makes HasSubkey true.
    auto& values = keys_[Lower(subkey)];
    for (auto& v : values)
        if (SameNameIgnoringCase(v.name, name)) return v;
    // A later write spelled differently updates this entry and keeps its first spelling:
    // "FLIGHTDIR" after "Flightdir" still lists "Flightdir".
    return values.emplace_back(Value{name, std::nullopt});
}

bool MemorySettingsStore::HasSubkey(const std::string& subkey) const {
    return keys_.count(Lower(subkey)) > 0;
}

std::vector<std::string> MemorySettingsStore::ValueNames(const std::string& subkey) const {
    std::vector<std::string> names;
    auto key = keys_.find(Lower(subkey));
    if (key != keys_.end())
        for (const auto& v : key->second) names.push_back(v.name);
    return names;
}

}  // namespace common
