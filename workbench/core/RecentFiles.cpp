/*
 * Keeps the recent-files list as a vector with the newest entry at index 0. Find matches paths
 * ignoring case, and Add and Remove use it so that no path appears twice. Load and Save mirror the
 * list to the values H0, H1, ... under one settings subkey, and Menu turns it into drop-down
 * items.
 */
#include "workbench/core/RecentFiles.h"

#include <algorithm>

namespace workbench {

namespace {

// Every character with a code at or below a space counts as blank. An empty text also passes,
// since all_of is true over no characters.
bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

std::string ValueName(std::size_t position) {
    return "H" + std::to_string(position);
}

// Menus take "&" as the mark of the accelerator that follows it.
std::string EscapeAccelerators(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '&') out += '&';
        out += c;
    }
    return out;
}

}  // namespace

std::vector<std::string>::iterator RecentFiles::Find(const std::string& path) {
    return std::find_if(entries_.begin(), entries_.end(), [&](const std::string& e) {
        return common::SameNameIgnoringCase(e, path);
    });
}

void RecentFiles::Add(const std::string& path) {
    if (IsBlank(path)) return;
    // The known entry moves to the front and the others keep their order, with [a, b, c] becoming
    // [c, a, b] for c. The stored spelling stays.
    if (auto known = Find(path); known != entries_.end()) {
        std::rotate(entries_.begin(), known, known + 1);
        return;
    }
    entries_.insert(entries_.begin(), path);
    // Only a new entry can grow the list, so the ninth entry pushes out the oldest.
    if (entries_.size() > kMaxEntries) entries_.resize(kMaxEntries);
}

void RecentFiles::Remove(const std::string& path) {
    if (auto known = Find(path); known != entries_.end()) entries_.erase(known);
}

void RecentFiles::Load(common::SettingsStore& store) {
    entries_.clear();
    for (std::size_t i = 0; i < kMaxEntries; ++i) {
        auto value = store.ReadValue(common::settings::kFilesSubkey, ValueName(i));
        // Reading stops at the first gap, so values stored after a missing or empty one are never
        // loaded.
        if (!value || value->empty()) break;
        entries_.push_back(*value);
    }
}

void RecentFiles::Save(common::SettingsStore& store) const {
    // Deleting first removes the values left over from a longer earlier list, which Load would
    // otherwise read back.
    store.DeleteSubkey(common::settings::kFilesSubkey);
    for (std::size_t i = 0; i < entries_.size(); ++i)
        store.Write(common::settings::kFilesSubkey, ValueName(i), entries_[i]);
}

std::vector<RecentFiles::MenuItem> RecentFiles::Menu() const {
    using Kind = MenuItem::Kind;
    // The single "(None)" item is disabled, and no separator or "Clear List..." follows it.
    if (entries_.empty()) return {{Kind::None, "(None)", "", "", false}};
    std::vector<MenuItem> items;
    for (std::size_t i = 0; i < entries_.size(); ++i)
        items.push_back({Kind::Entry,
                         "&" + std::to_string(i + 1) + " " + EscapeAccelerators(entries_[i]),
                         entries_[i], "", true});
    items.push_back({Kind::Separator, "", "", "", true});
    items.push_back({Kind::ClearList, "Clear List...", "", "Clear recent files list", true});
    return items;
}

}  // namespace workbench
