#pragma once

#include <memory>

#include "workbench/core/MailClient.h"

namespace workbench {

// The mail hand-off of the platform the desk is built for: Simple MAPI on
// Windows, the desktop's mail composer elsewhere.
std::unique_ptr<MailClient> MakePlatformMailClient();

}  // namespace workbench
