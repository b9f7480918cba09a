#pragma once

#include "Dialogs.h"
#include "FileServices.h"
#include "Locale.h"
#include "MailClient.h"
#include "PilotSettings.h"
#include "SettingsStore.h"

// What every page of the workbench reaches the outside world through. The
// main window owns the real services; tests hand in fakes. The references
// outlive the pages.
struct WorkbenchContext {
    PilotSettings& settings;
    SettingsStore& store;
    Dialogs& dialogs;
    FileServices& files;
    MailClient& mail;
    Locale locale;
};
