/*
 * Hands out a DesktopMailClient as this build's platform mail client.
 */
#include "workbench/PlatformMailClient.h"

#include "workbench/qt/DesktopMailClient.h"

namespace workbench {

std::unique_ptr<MailClient> MakePlatformMailClient() {
    return std::make_unique<DesktopMailClient>();
}

}  // namespace workbench
