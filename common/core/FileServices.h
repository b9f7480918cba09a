#pragma once

#include <string>

namespace common {

// The workbench's shared file services: the temporary folder and fresh
// temporary files, and the shell's copy and delete-to-trash.
class FileServices {
  public:
    virtual ~FileServices() = default;
    // The temporary folder, ending with the platform's separator.
    virtual std::string TempFolder() = 0;
    // Creates a new empty file named "tmp…" in the temporary folder and keeps
    // it; its full path, or "" when it cannot be made.
    virtual std::string NewTempFile() = 0;
    // Copies over an existing target without asking; false on failure.
    virtual bool CopyFileOver(const std::string& from, const std::string& to) = 0;
    // Moves the file to the trash; false on failure.
    virtual bool DeleteToTrash(const std::string& path) = 0;
};

}  // namespace common
