#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace common {

// The calls through which a save looks at a file, makes its scratch file,
// gives a file a new name or a second one and waits for the disk. Tests swap
// one for a wrapper to make it fail the way a busy or a foreign file system
// does, or to see what reaches the disk; nothing else changes them.
struct FileCalls {
    // What stands at `file`, at the end of its links with `followLinks`.
    std::filesystem::file_status (*status)(const std::filesystem::path& file, bool followLinks,
                                           std::error_code& ec);
    // A new file that only this user may open, open for writing; `hold` is
    // what the save keeps open on it while it runs. nullptr with errno set
    // when it cannot be made.
    std::FILE* (*create)(const std::filesystem::path& path, std::intptr_t& hold);
    std::error_code (*rename)(const std::filesystem::path& from, const std::filesystem::path& to);
    std::error_code (*link)(const std::filesystem::path& file, const std::filesystem::path& name);
    // `name` is the open file's, for those who watch.
    bool (*syncFile)(std::FILE* file, const std::filesystem::path& name);
    std::error_code (*syncFolder)(const std::filesystem::path& folder);
};

FileCalls& SaveFileCalls();

}  // namespace common
