#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/core/SettingsStore.h"

namespace common {

// A settings store held in memory. It can also hold a value of another type
// and refuse writes, to reach the failure paths.
class MemorySettingsStore : public SettingsStore {
  public:
    std::optional<std::string> ReadValue(const std::string& subkey,
                                         const std::string& name) override;
    void Write(const std::string& subkey, const std::string& name,
               const std::string& value) override;
    void DeleteSubkey(const std::string& subkey) override;

    void PutNonText(const std::string& subkey, const std::string& name);
    // Writes of these names (any case) fail with "Failed to set data for '%s'".
    void RefuseWritesOf(const std::string& name) { refused_.insert(Lower(name)); }

    bool HasSubkey(const std::string& subkey) const;
    // Names as they were first written, in the order they were written.
    std::vector<std::string> ValueNames(const std::string& subkey) const;
    // Every write in order, as "subkey/name=value"; tests read the sequence.
    const std::vector<std::string>& WriteLog() const { return writeLog_; }

  private:
    struct Value {
        std::string name;
        std::optional<std::string> text;  // nullopt: a value of another type
    };
    static std::string Lower(const std::string& s);
    // The value of that name (any case), added under this spelling when new.
    Value& Slot(const std::string& subkey, const std::string& name);
    std::map<std::string, std::vector<Value>> keys_;
    std::set<std::string> refused_;
    std::vector<std::string> writeLog_;
};

}  // namespace common
