// Quorvexdesk, the pilot's desk. Takes no arguments and reads no environment
// of its own.

#include "Application.h"
#include "OneInstance.h"
#include "QtDialogs.h"
#include "QtSettingsStore.h"
#include "SystemLocale.h"
#include "UDM.h"
#include "UFPilot.h"
#include "UnitMain.h"

// Windows hands Send Log to Simple MAPI; elsewhere the desktop's composer.
#ifdef _WIN32
#include "MapiMailClient.h"
using PlatformMailClient = MapiMailClient;
#else
#include "DesktopMailClient.h"
using PlatformMailClient = DesktopMailClient;
#endif

int main(int argc, char** argv) {
    Application app(argc, argv);

    // A second copy only calls the first forward and ends before it makes a
    // window of its own.
    TOneInstance guard(QCoreApplication::applicationName());
    if (!guard.Claim()) return 0;

    TDM DM;
    QtSettingsStore store;
    QtDialogs dialogs;
    PlatformMailClient mail;
    PilotSettings settings;
    WorkbenchContext context{settings, store, dialogs, DM, mail, SystemLocale()};

    TFMain FMain(context);
    TFPilot FPilot(context, &FMain);
    FMain.SetPilotDialog(&FPilot);
    QObject::connect(&guard, &TOneInstance::activationRequested, &FMain, &TFMain::BringToFront);

    FMain.show();
    return app.exec();
}
