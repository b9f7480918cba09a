// Quorvexdesk, the pilot's desk. Takes no arguments and reads no environment
// of its own.

#include "Application.h"
#include "DesktopMailClient.h"
#include "OneInstance.h"
#include "QtDialogs.h"
#include "QtSettingsStore.h"
#include "SystemLocale.h"
#include "UDM.h"
#include "UFPilot.h"
#include "UnitMain.h"

int main(int argc, char** argv) {
    Application app(argc, argv);

    // A second copy only calls the first forward and ends before it makes a
    // window of its own.
    TOneInstance guard(QCoreApplication::applicationName());
    if (!guard.Claim()) return 0;

    TDM DM;
    QtSettingsStore store;
    QtDialogs dialogs;
    DesktopMailClient mail;
    PilotSettings settings;
    WorkbenchContext context{settings, store, dialogs, DM, mail, SystemLocale()};

    TFMain FMain(context);
    TFPilot FPilot(context, &FMain);
    FMain.SetPilotDialog(&FPilot);
    QObject::connect(&guard, &TOneInstance::activationRequested, &FMain, &TFMain::BringToFront);

    FMain.show();
    return app.exec();
}
