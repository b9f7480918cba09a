#pragma once

#include <cstdio>
#include <filesystem>

namespace conversion {

// Creates or empties the file `name` and opens it for binary writing; nullptr,
// when it cannot. One file for each platform defines it.
std::FILE* OpenPlanFile(const std::filesystem::path& name);

}  // namespace conversion
