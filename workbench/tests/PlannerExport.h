#pragma once

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>

#include "common/core/LineFile.h"

namespace workbench {

// Planner navigation-log exports written column by column (columns from 1),
// for the cases that are easier to read as code than as fixture files.
namespace planner_export {

// Each text placed at its column; the gaps are blanks.
inline std::string At(std::initializer_list<std::pair<std::size_t, std::string>> fields) {
    std::string line;
    for (const auto& [column, text] : fields) {
        if (line.size() < column - 1) line.resize(column - 1, ' ');
        line.replace(column - 1, std::min(text.size(), line.size() - (column - 1)), text);
    }
    return line;
}

// The signature, three lines of plan data and the "#" heading at line 5.
inline common::Lines Head() {
    return {"Flightplanner 2004 - Navigation Log",
            "Plan        : test",
            "Route       : test",
            "Cruise      : 5500 ft",
            "",
            At({{1, "#"}, {5, "Type"}, {15, "Checkpoint"}, {74, "Hdg"}, {80, "Dst"}, {88, "Time"}}),
            std::string(92, '-')};
}

// A row line: kind at 5, the name part at 15, heading 74-77, leg 80-82, time 88-92.
inline std::string Row(const std::string& kind, const std::string& name, const std::string& leg,
                       const std::string& time, const std::string& heading = " 090") {
    std::string paddedLeg = leg;
    if (paddedLeg.size() < 3) paddedLeg.insert(0, 3 - paddedLeg.size(), ' ');
    return At({{1, "1"}, {5, kind}, {15, name}, {74, heading}, {80, paddedLeg}, {88, time}});
}

// The Depart row: its name at 15-22 and the departure identifier at 19-26.
inline std::string Depart(const std::string& time, const std::string& ident = "LIML    ") {
    return At({{1, "1"},
               {5, "Depart"},
               {15, "Apt "},
               {19, ident},
               {74, " 315"},
               {80, "  0"},
               {88, time}});
}

inline std::string Distance(std::string total, const std::string& firstTime) {
    if (total.size() < 4) total.insert(0, 4 - total.size(), ' ');
    return At({{5, "Distance to destination"}, {79, total}, {88, firstTime}});
}

inline std::string Marker(const std::string& text, const std::string& col80 = "",
                          const std::string& col88 = "") {
    return At({{5, text}, {80, col80}, {88, col88}});
}

inline std::string Fuel(const std::string& gallons) {
    return "    Fuel (  " + gallons + " gallons fuel required)";
}

inline std::string Aircraft(const std::string& text) {
    return At({{1, "Aircraft:"}, {15, text}});
}

// A plan of `checkpoints` named points after the departure, the last one the
// arrival, 10 miles and 5 minutes each; in clock-time mode the times run from
// 08:00, else they are leg times.
inline common::Lines Plan(int checkpoints, bool clockTime) {
    auto hhmm = [](int minutes) {
        return std::to_string(100 + minutes / 60 % 24).substr(1) + ":" +
               std::to_string(100 + minutes % 60).substr(1);
    };
    auto clock = [&](int minutes) { return hhmm(8 * 60 + minutes); };
    const int total = 10 * checkpoints;
    const std::string arrive = clockTime ? clock(5 * checkpoints) : "12:00";
    common::Lines lines = Head();
    lines.push_back(Depart("08:00") + "  Climb to 4500 ft");
    lines.push_back(Distance(std::to_string(total), clockTime ? arrive : "00:00"));
    for (int i = 1; i <= checkpoints; ++i) {
        const bool last = i == checkpoints;
        const std::string name = "PT" + std::to_string(10000 + i).substr(1);
        lines.push_back(
            Row(last ? "Arrive" : "Enrte", name, "10", clockTime ? clock(5 * i) : "00:05"));
    }
    lines.push_back(Marker("Arrive: LSZA", "", arrive));
    lines.push_back(Marker("Total:", "", hhmm(5 * checkpoints)));
    lines.push_back(Fuel(std::to_string(checkpoints * 2)));
    lines.push_back(Aircraft("Cessna 182 Skylane  "));
    return lines;
}

}  // namespace planner_export

}  // namespace workbench
