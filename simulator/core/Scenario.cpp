/*
 * Turns scenario text into timed steps. Each line is split into blank-separated words, and any
 * line with words becomes one ScenarioStep. The steps are then sorted by their second. An error in
 * a line is rethrown with that line's 1-based number, so the first bad line stops the whole load.
 */
#include "simulator/core/Scenario.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "common/core/RuntimeError.h"

namespace simulator {

namespace {

// Splits on spaces and tabs only. Only a word that starts with '#' ends the line, so "5 set A=1
// #x" gives three words while "A#1" stays one word.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t pos = 0;
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (pos < line.size()) {
        while (pos < line.size() && blank(line[pos])) ++pos;
        if (pos == line.size() || line[pos] == '#') break;
        const std::size_t start = pos;
        while (pos < line.size() && !blank(line[pos])) ++pos;
        words.push_back(line.substr(start, pos - start));
    }
    return words;
}

ScenarioStep ParseStep(const std::vector<std::string_view>& words) {
    ScenarioStep step;
    const std::string_view t = words[0];
    // from_chars takes no sign, so "-1" or "+2" fails here, as does a count too large for 32 bits.
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), step.second);
    if (ec != std::errc() || end != t.data() + t.size()) {
        throw common::RuntimeError("'" + std::string(t) + "' is not a whole number of seconds");
    }
    if (words.size() < 2)
        throw common::RuntimeError("a step needs 'set' or 'press' after the second");
    if (words[1] == "set") {
        if (words.size() < 3) throw common::RuntimeError("'set' needs at least one NAME=VALUE");
        for (std::size_t i = 2; i < words.size(); ++i) {
            step.assignments.push_back(ParseAssignment(words[i]));
        }
    } else if (words[1] == "press") {
        if (words.size() != 3 || (words[2] != "waypoint" && words[2] != "end")) {
            throw common::RuntimeError("'press' takes one key: waypoint or end");
        }
        step.press = true;
        step.key = words[2] == "waypoint" ? HotKey::Waypoint : HotKey::End;
    } else {
        throw common::RuntimeError("'" + std::string(words[1]) + "' is neither 'set' nor 'press'");
    }
    return step;
}

}  // namespace

std::vector<ScenarioStep> ParseScenario(const common::Lines& lines) {
    std::vector<ScenarioStep> steps;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto words = Words(lines[i]);
        if (words.empty()) continue;
        const int number = static_cast<int>(i + 1);
        try {
            steps.push_back(ParseStep(words));
        } catch (const common::RuntimeError& e) {
            throw common::RuntimeError("line " + std::to_string(number) + ": " + e.what());
        }
        // Set after the step is stored, since ParseStep leaves line at 0.
        steps.back().line = number;
    }
    // Stable, so a "3 set" line above a "3 press" line is still carried out first.
    std::stable_sort(steps.begin(), steps.end(),
                     [](const auto& a, const auto& b) { return a.second < b.second; });
    return steps;
}

std::vector<ScenarioStep> LoadScenario(const std::string& path) {
    return ParseScenario(common::LoadLines(path));
}

}  // namespace simulator
