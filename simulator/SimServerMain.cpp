// simserver: the simulator stand-in. Serves the recorder's link on a local
// socket; its options and console are SimServerStartUp's. Windows builds
// win/SimServerWinMain.cpp instead, so this file is POSIX throughout.

#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <string>
#include <vector>

#include "simulator/core/SimServerStartUp.h"
#include "simulator/core/StandInConsole.h"
#include "simulator/qt/SimulatorServer.h"

int main(int argc, char* argv[]) {
    // The arguments as the system gives them: on Linux a path's bytes are its name.
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    simulator::SimServerStart start = simulator::StartSimServer(arguments);
    if (!start.state) return start.exitCode;
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("simserver");

    simulator::SimulatorState& state = *start.state;
    simulator::SimulatorServer server(state);
    server.SetStopAnswering(start.options.answering == simulator::Answering::Never);
    server.SetRefuseRequests(start.options.answering == simulator::Answering::Zero);
    const std::string& name = start.options.name;
    std::string error;
    if (!server.Listen(name, error)) {
        simulator::SimServerNote("cannot serve \"" + name + "\": " + error);
        return 1;
    }
    server.StartScenarioClock();
    simulator::NoteServing(name);

    // Keys are optional: when standard input ends, or is not there at all,
    // the stand-in serves on until it is stopped.
    QSocketNotifier keys(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&keys, &QSocketNotifier::activated, [&] {
        char buffer[256];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            keys.setEnabled(false);
            return;
        }
        if (!simulator::TakeKeys(state, buffer, static_cast<std::size_t>(n))) app.quit();
    });

    return app.exec();
}
