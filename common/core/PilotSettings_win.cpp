/*
 * The default folder is always the C drive's root here.
 */
#include "common/core/PilotSettings.h"

namespace common {

std::string DefaultFolder() {
    return "C:\\";
}

}  // namespace common
