#pragma once

#include <filesystem>
#include <random>
#include <string>

namespace common {

// A fresh folder under the system's temporary folder, removed with its
// contents when the test ends. Tests of every subsystem, and the benchmarks,
// run side by side, so each gets a name of its own.
class ScratchFolder {
  public:
    ScratchFolder() : ScratchFolder(std::filesystem::temp_directory_path()) {}
    // The same under `root`, for a test or benchmark that needs a particular
    // file system.
    explicit ScratchFolder(const std::filesystem::path& root) {
        std::random_device rd;
        path_ = root / ("velmara-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string Path() const { return path_.string(); }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

}  // namespace common
