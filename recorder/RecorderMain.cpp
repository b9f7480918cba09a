#include "common/qt/Application.h"
#ifdef _WIN32
#include "fsuipc/win/WindowsIpcLink.h"
#else
#include "fsuipc/qt/LocalSocketIpcLink.h"
#endif
#include "common/qt/QtDialogs.h"
#include "common/qt/QtSettingsStore.h"
#include "common/qt/SystemLocale.h"
#include "recorder/qt/UConnectMain.h"

int main(int argc, char** argv) {
    Application app(argc, argv);
    Application::setApplicationName(QStringLiteral("Quorlink"));
    QtSettingsStore store;
    QtDialogs dialogs;
    // Declared before the window so it outlives it; its end releases an open link.
#ifdef _WIN32
    const auto link = MakeWindowsIpcLink();
#else
    const auto link = MakeLocalSocketIpcLink();
#endif
    TFConnection window(*link, store, dialogs, SystemLocale());
    window.show();
    return Application::exec();
}
