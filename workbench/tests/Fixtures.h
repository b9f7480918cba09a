#pragma once

#include <filesystem>
#include <string>

namespace workbench {

// A file kept beside the workbench's tests: exports, and the reports made of
// them as the program writes them.
inline std::string FixturePath(const std::string& name) {
    return (std::filesystem::path(VELMARA_FIXTURES_DIR) / name).string();
}

}  // namespace workbench
