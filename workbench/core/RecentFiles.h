#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "common/core/SettingsStore.h"

namespace workbench {

// The report editor's list of the files used most recently, newest first.
// A path is one entry whatever the case of its letters, and keeps the
// spelling it was first stored with.
class RecentFiles {
  public:
    static constexpr std::size_t kMaxEntries = 8;

    // One item of the open button's drop-down menu.
    struct MenuItem {
        enum class Kind { Entry, Separator, ClearList, None };
        Kind kind;
        std::string caption;  // with "&" before the accelerator; "&&" for a literal "&"
        std::string path;     // the entry's path (Entry only)
        std::string hint;
        bool enabled = true;
    };

    const std::vector<std::string>& Entries() const { return entries_; }

    // An empty or blank path is ignored; a known one moves to the top as it
    // was stored; a new one goes on top and pushes out the oldest past eight.
    void Add(const std::string& path);
    // Drops the entry of this path (any case); unknown paths change nothing.
    void Remove(const std::string& path);
    void Clear() { entries_.clear(); }

    // Replaces the list with the values H0, H1, ... of the subkey, up to the
    // first one that is missing or empty.
    void Load(common::SettingsStore& store);
    // Deletes the subkey and writes one value per entry, newest as H0.
    void Save(common::SettingsStore& store) const;

    // "&1 path" and on, a separator and "Clear List..."; a single disabled
    // "(None)" for an empty list.
    std::vector<MenuItem> Menu() const;

  private:
    std::vector<std::string>::iterator Find(const std::string& path);
    std::vector<std::string> entries_;
};

}  // namespace workbench
