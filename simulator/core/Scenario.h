#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/core/LineFile.h"
#include "simulator/core/SimValues.h"

namespace simulator {

enum class HotKey { Waypoint, End };

// One line of a scenario:
//     T set NAME=VALUE ...     values set at second T (see ParseAssignment)
//     T press waypoint         the waypoint hot key pressed at second T
//     T press end              the end hot key pressed at second T
// T counts whole seconds from the first opening of a link. Blank lines and
// everything from a "#" that starts a word are ignored.
struct ScenarioStep {
    std::uint32_t second = 0;
    std::vector<Assignment> assignments;  // empty for a key press
    HotKey key = HotKey::Waypoint;
    bool press = false;
    int line = 0;  // 1-based, in the scenario's text
};

// Steps in the order they fall due; steps of one second keep the text's order.
// A line that cannot be read throws RuntimeError "line N: what is wrong".
std::vector<ScenarioStep> ParseScenario(const common::Lines& lines);
// As above; the file that cannot be read is "Cannot open file %s".
std::vector<ScenarioStep> LoadScenario(const std::string& path);

}  // namespace simulator
