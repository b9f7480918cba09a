#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "common/core/FileCalls.h"

namespace common {

// While it lives, the saves' looks at files, scratch files, renames, links and
// waits for the disk pass through it: each is written down, and one may be
// made to fail or to do something first, as a busy file, a file system without
// links or another program would. One at a time.
class InjectedFileCalls {
  public:
    InjectedFileCalls() : real_(SaveFileCalls()) {
        current_ = this;
        SaveFileCalls() = {Status, Create, Rename, Link, SyncFile, SyncFolder};
    }
    ~InjectedFileCalls() {
        SaveFileCalls() = real_;
        current_ = nullptr;
    }
    InjectedFileCalls(const InjectedFileCalls&) = delete;
    InjectedFileCalls& operator=(const InjectedFileCalls&) = delete;

    // Runs before every look at a file; an error it returns is the look's.
    std::function<std::error_code(const std::filesystem::path&)> beforeStatus;
    // Runs on every scratch file just made, still empty, with its name and
    // the open file.
    std::function<void(const std::filesystem::path&, std::FILE*)> afterCreate;
    // Runs before every rename, with the two names; an error it returns is the
    // rename's, and the rename is not made.
    std::function<std::error_code(const std::filesystem::path&, const std::filesystem::path&)>
        beforeRename;
    // Links fail as on a file system that has none.
    bool noLinks = false;
    // What flushing a folder answers, after it is flushed.
    std::error_code folderSyncError;
    // "rename <from> <to>", "sync <file>", "sync folder <folder>", by file
    // names, a scratch name as "<file>.~tmp".
    std::vector<std::string> calls;

    const FileCalls& Real() const { return real_; }

  private:
    static std::string Shown(const std::filesystem::path& file) {
        const std::string name = file.filename().string();
        const auto scratch = name.rfind(".~");
        return scratch == std::string::npos ? name : name.substr(0, scratch) + ".~tmp";
    }
    static std::filesystem::file_status Status(const std::filesystem::path& file, bool followLinks,
                                               std::error_code& ec) {
        if (current_->beforeStatus) {
            ec = current_->beforeStatus(file);
            if (ec) return std::filesystem::file_status(std::filesystem::file_type::none);
        }
        return current_->real_.status(file, followLinks, ec);
    }
    static std::FILE* Create(const std::filesystem::path& path, std::intptr_t& hold) {
        std::FILE* made = current_->real_.create(path, hold);
        if (made && current_->afterCreate) current_->afterCreate(path, made);
        return made;
    }
    static std::error_code Rename(const std::filesystem::path& from,
                                  const std::filesystem::path& to) {
        current_->calls.push_back("rename " + Shown(from) + " " + Shown(to));
        if (current_->beforeRename)
            if (const std::error_code ec = current_->beforeRename(from, to)) return ec;
        return current_->real_.rename(from, to);
    }
    static std::error_code Link(const std::filesystem::path& file,
                                const std::filesystem::path& name) {
        if (current_->noLinks) return std::make_error_code(std::errc::operation_not_permitted);
        return current_->real_.link(file, name);
    }
    static bool SyncFile(std::FILE* file, const std::filesystem::path& name) {
        current_->calls.push_back("sync " + Shown(name));
        return current_->real_.syncFile(file, name);
    }
    static std::error_code SyncFolder(const std::filesystem::path& folder) {
        current_->calls.push_back("sync folder " + folder.string());
        const std::error_code real = current_->real_.syncFolder(folder);
        return current_->folderSyncError ? current_->folderSyncError : real;
    }

    static inline InjectedFileCalls* current_ = nullptr;
    FileCalls real_;
};

}  // namespace common
