#pragma once

#include "common/core/Dialogs.h"
#include "common/core/FileServices.h"
#include "common/core/Locale.h"
#include "common/core/PilotSettings.h"
#include "common/core/SettingsStore.h"
#include "workbench/core/MailClient.h"

namespace workbench {

// What every page of the workbench reaches the outside world through. The
// main window owns the real services; tests hand in fakes. The references
// outlive the pages.
struct WorkbenchContext {
    common::PilotSettings& settings;
    common::SettingsStore& store;
    common::Dialogs& dialogs;
    common::FileServices& files;
    MailClient& mail;
    common::Locale locale;
};

}  // namespace workbench
