/*
 * Compares setting names without regard to case and picks the kind each value crosses in. Every
 * value under the Files subkey is a name, and so are the root's folder and font values; all other
 * values are text.
 */
#include "common/core/SettingsStore.h"

#include <algorithm>
#include <cctype>

#include "common/core/RuntimeError.h"

namespace common {

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The cast to unsigned char keeps tolower defined for bytes above 127.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

settings::ValueKind settings::KindOf(const std::string& subkey, const std::string& name) {
    if (SameNameIgnoringCase(subkey, kFilesSubkey)) return ValueKind::Name;
    if (!subkey.empty()) return ValueKind::Text;
    for (const char* named : {kFlightDir, kFS2k4dir, kFont})
        if (SameNameIgnoringCase(name, named)) return ValueKind::Name;
    return ValueKind::Text;
}

}  // namespace common
