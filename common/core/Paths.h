#pragma once

#include <string>

namespace common {

// The platform's folder separator.
#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// Folder, separator, name: joined as they stand, without testing whether the
// folder already ends with a separator (an empty folder gives "/name").
inline std::string JoinPath(const std::string& folder, const std::string& name) {
    return folder + kPathSeparator + name;
}

}  // namespace common
