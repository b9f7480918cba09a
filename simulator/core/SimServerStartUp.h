#pragma once

#include <memory>
#include <string>
#include <vector>

#include "fsuipc/core/IpcProtocol.h"
#include "simulator/core/SimulatorState.h"

namespace simulator {

// The simserver program's start, the same on every platform: its options,
// its usage, and the state it serves with its console sinks. Each platform's
// main adds only the window or the socket.

// How the stand-in answers the link's requests.
enum class Answering {
    Normally,
    Never,  // takes every request and never answers it: the client's tries time out
    Zero    // refuses every request, doing nothing: the client sees bad data
};

struct SimServerOptions {
    // The window class on Windows, the local socket's name elsewhere.
    std::string name = ipc::wire::kModuleName;
    std::string scenarioPath;  // empty: no scenario
    SimulatorVersions versions;
    Answering answering = Answering::Normally;
};

struct SimServerArguments {
    enum class Outcome { Serve, Help, Wrong };
    Outcome outcome = Outcome::Serve;
    SimServerOptions options;  // Serve only
    std::string problem;       // Wrong only: which argument and why
};

// `arguments` without the program's name.
SimServerArguments ParseSimServerArguments(const std::vector<std::string>& arguments);

extern const char* const kSimServerUsage;

// "simserver: <text>" on standard error.
void SimServerNote(const std::string& text);

struct SimServerStart {
    SimServerOptions options;
    std::unique_ptr<SimulatorState> state;  // none: end the program with exitCode
    int exitCode = 0;
};

// Reads the arguments (the usage when asked for, or with the problem when they
// are wrong), loads the scenario and makes the state to serve, which prints
// every on-screen message as a "MSG" line on standard output and its notes on
// standard error.
SimServerStart StartSimServer(const std::vector<std::string>& arguments);

// Said once the program serves under `name`: the keys it takes.
void NoteServing(const std::string& name);

}  // namespace simulator
