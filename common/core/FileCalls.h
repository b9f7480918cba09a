#pragma once

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace common {

// The calls through which a save gives a file a new name or a second one and
// waits for the disk. Tests swap one for a wrapper to make it fail the way a
// busy or a foreign file system does, or to see what reaches the disk; nothing
// else changes them.
struct FileCalls {
    std::error_code (*rename)(const std::filesystem::path& from, const std::filesystem::path& to);
    std::error_code (*link)(const std::filesystem::path& file, const std::filesystem::path& name);
    // `name` is the open file's, for those who watch.
    bool (*syncFile)(std::FILE* file, const std::filesystem::path& name);
    void (*syncFolder)(const std::filesystem::path& folder);
};

FileCalls& SaveFileCalls();

}  // namespace common
