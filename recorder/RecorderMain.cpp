/*
 * Starts the recorder's window on the platform's link (the Windows message exchange on Windows, a
 * local socket link elsewhere) with Qt settings, Qt dialogs and the system locale, then runs the
 * event loop until the application quits.
 */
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
    common::Application app(argc, argv);
    common::Application::setApplicationName(QStringLiteral("Quorlink"));
    common::QtSettingsStore store;
    common::QtDialogs dialogs;
    // Declared before the window so it outlives it; its end releases an open link.
#ifdef _WIN32
    const auto link = ipc::MakeWindowsIpcLink();
#else
    const auto link = ipc::MakeLocalSocketIpcLink();
#endif
    recorder::TFConnection window(*link, store, dialogs, common::SystemLocale());
    window.show();
    return common::Application::exec();
}
