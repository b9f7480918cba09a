#include "Application.h"
#include "LocalSocketIpcLink.h"
#include "QtDialogs.h"
#include "QtSettingsStore.h"
#include "SystemLocale.h"
#include "UConnectMain.h"

int main(int argc, char** argv) {
    Application app(argc, argv);
    Application::setApplicationName(QStringLiteral("Quorlink"));
    QtSettingsStore store;
    QtDialogs dialogs;
    // Declared before the window so it outlives it; its end releases an open link.
    const auto link = MakeLocalSocketIpcLink();
    TFConnection window(*link, store, dialogs, SystemLocale());
    window.show();
    return Application::exec();
}
