#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "common/tests/ScratchFolder.h"

namespace common {

// The files put in place and counted behind the back of the code under test.

inline std::size_t EntryCount(const ScratchFolder& dir) {
    return static_cast<std::size_t>(
        std::distance(std::filesystem::directory_iterator(dir.Path()), {}));
}

inline void WriteRaw(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A report and its backup as a save with a backup finds them.
struct ReportAndBackup {
    ScratchFolder dir;
    std::string path = dir.File("Report.log");
    std::string backup = dir.File("Report.BAK");

    ReportAndBackup() {
        WriteRaw(path, "old\r\n");
        WriteRaw(backup, "previous backup\r\n");
    }
};

}  // namespace common
