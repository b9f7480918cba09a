#pragma once

#include <cstddef>
#include <string>

#include "simulator/core/SimulatorState.h"

namespace simulator {

// What the stand-in program shows and takes on its console, the same on
// every platform.

// Shown once the stand-in serves.
inline constexpr const char* kStandInKeysHelp = "keys: w waypoint, e end, q quit (then Enter)";

// "MSG <text>" for an on-screen message: one message is one line, so a
// control byte in it (a line break, an escape sequence for the terminal) is
// shown as "?".
std::string MessageLine(const std::string& text);

// Carries out the keys typed: w presses the waypoint key, e the end key;
// anything else is ignored. False at a q, which asks to quit: the keys after
// it are left alone.
bool TakeKeys(SimulatorState& state, const char* keys, std::size_t count);

}  // namespace simulator
