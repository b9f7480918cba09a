/*
 * Formats messages for the console and turns typed key characters into hot-key presses on a
 * SimulatorState.
 */
#include "simulator/core/StandInConsole.h"

namespace simulator {

std::string MessageLine(const std::string& text) {
    std::string line = "MSG " + text;
    // Starts after "MSG "; control bytes and DEL become '?', so a newline cannot split the line.
    for (std::size_t i = 4; i < line.size(); ++i) {
        const auto byte = static_cast<unsigned char>(line[i]);
        if (byte < 0x20 || byte == 0x7F) line[i] = '?';
    }
    return line;
}

bool TakeKeys(SimulatorState& state, const char* keys, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        switch (keys[i]) {
            case 'w':
                state.Press(HotKey::Waypoint);
                break;
            case 'e':
                state.Press(HotKey::End);
                break;
            case 'q':
                // Stops at once and leaves later characters untaken; other characters, newlines
                // included, are skipped.
                return false;
            default:
                break;
        }
    }
    return true;
}

}  // namespace simulator
