/*
 * Reads a lock key's state from Windows: the low bit of GetKeyState is set while the key is
 * toggled on.
 */
#include "workbench/qt/LockStateLabel.h"

#include <windows.h>

namespace workbench {

std::optional<bool> LockStateLabel::IsOn(Key key) {
    const int vk = key == Key::NumLock ? VK_NUMLOCK : key == Key::CapsLock ? VK_CAPITAL : VK_SCROLL;
    return (GetKeyState(vk) & 1) != 0;
}

}  // namespace workbench
