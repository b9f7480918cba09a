/*
 * Hands out a MapiMailClient as this build's platform mail client.
 */
#include "workbench/PlatformMailClient.h"

#include "workbench/win/MapiMailClient.h"

namespace workbench {

std::unique_ptr<MailClient> MakePlatformMailClient() {
    return std::make_unique<MapiMailClient>();
}

}  // namespace workbench
