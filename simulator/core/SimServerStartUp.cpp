/*
 * Reads the simserver command line, loads any scenario and builds the SimulatorState to serve. It
 * sends that state's messages to standard output and its notes to standard error.
 * ParseSimServerArguments sorts the arguments into Serve, Help or Wrong, and StartSimServer acts
 * on that. For Help, for Wrong (exit code 2) and for a scenario that fails to load, it returns no
 * state, so a caller serves only when state is set.
 */
#include "simulator/core/SimServerStartUp.h"

#include <charconv>
#include <cstdio>

#include "common/core/RuntimeError.h"
#include "simulator/core/Scenario.h"
#include "simulator/core/StandInConsole.h"

namespace simulator {

const char* const kSimServerUsage =
    "Usage: simserver [--class NAME | --name NAME] [--scenario FILE]\n"
    "                 [--interface-version HEX] [--no-answer | --answer-zero]\n"
    "Simulator stand-in: serves the recorder's link and prints each on-screen message as\n"
    "\"MSG <text>\". Keys on standard input, each followed by Enter: w presses the waypoint\n"
    "key, e the end key, q quits.\n"
    "  --class NAME               serve as UIPCMAIN (the module, default) or FS98MAIN (its\n"
    "                             network client): the window class on Windows, the local\n"
    "                             socket's name elsewhere\n"
    "  --name NAME                the same, for any NAME: a test's own link\n"
    "  --scenario FILE            play the scenario in FILE\n"
    "  --interface-version HEX    the module version shown at 0x3304\n"
    "  --no-answer                take every request and never answer it\n"
    "  --answer-zero              refuse every request, doing nothing\n"
    "  --help                     show this and quit\n";

namespace {

// Takes an optional 0x or 0X prefix and then hexadecimal digits that fill the rest. "0x3304" and
// "3304" both give 0x3304, while "", "0x" and "12g" fail, as does a value beyond 32 bits.
bool ParseHex(const std::string& text, std::uint32_t& value) {
    std::string_view digits(text);
    if (digits.starts_with("0x") || digits.starts_with("0X")) digits.remove_prefix(2);
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value, 16);
    return !digits.empty() && error == std::errc() && stop == end;
}

}  // namespace

SimServerArguments ParseSimServerArguments(const std::vector<std::string>& arguments) {
    SimServerArguments parsed;
    SimServerOptions& options = parsed.options;
    bool answeringSet = false;
    // Each failure resets the options so that a Wrong outcome carries no half-read values. It
    // returns the whole result for the caller to return at once.
    const auto wrong = [&parsed](const std::string& problem) {
        parsed.outcome = SimServerArguments::Outcome::Wrong;
        parsed.problem = problem;
        parsed.options = {};
        return parsed;
    };
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        const bool takesValue = option == "--class" || option == "--name" ||
                                option == "--scenario" || option == "--interface-version";
        // Checked before the branches below so that ++i never reads past the last argument.
        if (takesValue && i + 1 == arguments.size()) return wrong(option + " needs a value");
        if (option == "--class" || option == "--name") {
            options.name = arguments[++i];
        } else if (option == "--scenario") {
            options.scenarioPath = arguments[++i];
        } else if (option == "--interface-version") {
            // After ++i, arguments[i] in the message is the rejected text itself.
            if (!ParseHex(arguments[++i], options.versions.interfaceVersion)) {
                return wrong(option + " takes a hexadecimal number, not \"" + arguments[i] + "\"");
            }
        } else if (option == "--no-answer" || option == "--answer-zero") {
            // Either option may appear only once, so "--no-answer --no-answer" is also refused.
            if (answeringSet) return wrong("--no-answer and --answer-zero exclude each other");
            answeringSet = true;
            options.answering = option == "--no-answer" ? Answering::Never : Answering::Zero;
        } else if (option == "--help") {
            // Help does not stop the loop, so a later unknown option still turns the outcome into
            // Wrong.
            parsed.outcome = SimServerArguments::Outcome::Help;
        } else {
            return wrong("unknown option \"" + option + "\"");
        }
    }
    return parsed;
}

void SimServerNote(const std::string& text) {
    std::fprintf(stderr, "simserver: %s\n", text.c_str());
    std::fflush(stderr);
}

SimServerStart StartSimServer(const std::vector<std::string>& arguments) {
    SimServerStart start;
    const SimServerArguments parsed = ParseSimServerArguments(arguments);
    switch (parsed.outcome) {
        case SimServerArguments::Outcome::Help:
            std::fputs(kSimServerUsage, stdout);
            return start;
        case SimServerArguments::Outcome::Wrong:
            SimServerNote(parsed.problem);
            std::fputs(kSimServerUsage, stderr);
            // Help leaves exitCode at 0; both outcomes return without a state.
            start.exitCode = 2;
            return start;
        case SimServerArguments::Outcome::Serve:
            break;
    }
    start.options = parsed.options;

    std::vector<ScenarioStep> scenario;
    if (!start.options.scenarioPath.empty()) {
        try {
            scenario = LoadScenario(start.options.scenarioPath);
        } catch (const common::RuntimeError& e) {
            SimServerNote(start.options.scenarioPath + ": " + e.what());
            start.exitCode = 2;
            return start;
        }
    }
    // The state is made only once the scenario has loaded; every earlier return leaves state
    // empty.
    start.state = std::make_unique<SimulatorState>(start.options.versions, std::move(scenario));
    start.state->SetMessageSink([](const std::string& text) {
        std::printf("%s\n", MessageLine(text).c_str());
        // Flushed for each message, so a reader of standard output sees each MSG line as it is
        // shown rather than when the buffer fills.
        std::fflush(stdout);
    });
    start.state->SetNoteSink(SimServerNote);
    return start;
}

void NoteServing(const std::string& name) {
    SimServerNote("serving \"" + name + "\"; " + kStandInKeysHelp);
}

}  // namespace simulator
