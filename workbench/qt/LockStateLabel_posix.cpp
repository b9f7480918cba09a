#include "workbench/qt/LockStateLabel.h"

namespace workbench {

// Other systems than Linux and Windows do not tell us the keyboard's lights.
std::optional<bool> LockStateLabel::IsOn(Key) {
    return std::nullopt;
}

}  // namespace workbench
