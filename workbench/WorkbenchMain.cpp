// Quorvexdesk, the pilot's desk. Takes no arguments and reads no environment
// of its own.

#include "common/qt/Application.h"
#include "common/qt/QtDialogs.h"
#include "common/qt/QtSettingsStore.h"
#include "common/qt/SystemLocale.h"
#include "workbench/PlatformMailClient.h"
#include "workbench/qt/OneInstance.h"
#include "workbench/qt/UDM.h"
#include "workbench/qt/UFPilot.h"
#include "workbench/qt/UnitMain.h"

int main(int argc, char** argv) {
    common::Application app(argc, argv);

    // A second copy only calls the first forward and ends before it makes a
    // window of its own.
    workbench::OneInstance guard(QCoreApplication::applicationName());
    if (!guard.Claim()) return 0;

    workbench::TDM DM;
    common::QtSettingsStore store;
    common::QtDialogs dialogs;
    const std::unique_ptr<workbench::MailClient> mail = workbench::MakePlatformMailClient();
    common::PilotSettings settings;
    workbench::WorkbenchContext context{settings, store, dialogs,
                                        DM,       *mail, common::SystemLocale()};

    workbench::TFMain FMain(context);
    workbench::TFPilot FPilot(context, &FMain);
    FMain.SetPilotDialog(&FPilot);
    QObject::connect(&guard, &workbench::OneInstance::activationRequested, &FMain,
                     &workbench::TFMain::BringToFront);

    FMain.show();
    return app.exec();
}
