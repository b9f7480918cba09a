/*
 * The default folder is $HOME, or "/" when it is unset or empty.
 */
#include "common/core/PilotSettings.h"

#include <cstdlib>

namespace common {

std::string DefaultFolder() {
    const char* home = std::getenv("HOME");
    return home && *home ? home : "/";
}

}  // namespace common
