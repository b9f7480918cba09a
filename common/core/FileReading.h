#pragma once

#include <filesystem>
#include <optional>
#include <string>

// How a file is read whole; one file for each platform defines it.
namespace common::platform {

// Every byte of `file` when it is a regular file, or a link that ends at one;
// nothing when it cannot be opened or read, or is something else. A FIFO, a
// pipe or a device the pilot names is refused at once: opening one must not
// wait for a writer, and reading one need never end.
std::optional<std::string> ReadRegularFile(const std::filesystem::path& file);

}  // namespace common::platform
