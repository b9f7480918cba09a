// simserver: the simulator stand-in. Serves the recorder's link on a local
// socket, plays a scenario, prints every on-screen message as "MSG <text>" on
// standard output and takes hot keys from standard input.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <cstdio>
#include <string>

#include "common/core/RuntimeError.h"
#include "common/qt/Latin1.h"
#include "simulator/core/Scenario.h"
#include "simulator/core/SimulatorState.h"
#include "simulator/core/StandInConsole.h"
#include "simulator/qt/SimulatorServer.h"

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

void Note(const std::string& text) {
    std::fprintf(stderr, "simserver: %s\n", text.c_str());
    std::fflush(stderr);
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("simserver");

    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Simulator stand-in: serves the recorder's link and prints each on-screen message as "
        "\"MSG <text>\".\nKeys on standard input, each followed by Enter: w presses the waypoint "
        "key, e the end key, q quits.");
    parser.addHelpOption();
    const QCommandLineOption nameOption("name", "Serve under NAME (default UIPCMAIN).", "NAME",
                                        "UIPCMAIN");
    const QCommandLineOption scenarioOption("scenario", "Play the scenario in FILE.", "FILE");
    parser.addOption(nameOption);
    parser.addOption(scenarioOption);
    parser.process(app);

    std::vector<simulator::ScenarioStep> scenario;
    if (parser.isSet(scenarioOption)) {
        const std::string path = common::PathToCore(parser.value(scenarioOption));
        try {
            scenario = simulator::LoadScenario(path);
        } catch (const common::RuntimeError& e) {
            std::fprintf(stderr, "simserver: %s: %s\n", path.c_str(), e.what());
            return 2;
        }
    }

    simulator::SimulatorState state({}, std::move(scenario));
    state.SetMessageSink([](const std::string& text) {
        std::printf("%s\n", simulator::MessageLine(text).c_str());
        std::fflush(stdout);
    });
    state.SetNoteSink(Note);

    simulator::SimulatorServer server(state);
    const std::string name = parser.value(nameOption).toStdString();
    std::string error;
    if (!server.Listen(name, error)) {
        Note("cannot serve \"" + name + "\": " + error);
        return 1;
    }
    server.StartScenarioClock();
    Note("serving \"" + name + "\"; " + simulator::kStandInKeysHelp);

#ifdef Q_OS_UNIX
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
#endif

    return app.exec();
}
