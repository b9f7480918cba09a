#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/core/FileServices.h"
#include "conversion/core/ConversionOutput.h"

namespace conversion {

// One point of an FSNavigator plan: 10 bytes, little-endian.
struct FsnPoint {
    std::uint16_t kind = 0;  // FSNavigator's own numbering, see FsnKind
    float latitude = 0;      // degrees, north positive
    float longitude = 0;     // degrees, east positive
};

// VOR 4, NDB 1, airport 8, intersection 512, anything else 0.
std::uint16_t FsnKind(std::int16_t pointKind);

// The plan's name in the temporary folder; every conversion replaces it.
inline constexpr const char* kFsnPlanName = "Velma.fsn";

// Writes the plan of the first n points to the temporary folder and records
// it as the conversion output (kind 3). A negative n is "Range check error"
// and writes nothing; a plan that cannot be created or written completely
// leaves the output as it was.
void WriteFSNavigatorPlan(const std::vector<FsnPoint>& points, std::int16_t n,
                          common::FileServices& files, ConversionOutput& output);

// Reads the planner waypoint file and writes its plan. Once the file has been
// read into memory the plan is written however the reading ends: an error in
// the count gives a plan of no points, an error at a point a plan whose points
// from that one on are zero; the reading error then goes on to the caller
// (unless writing the plan failed, whose error goes instead).
void ConvertToFSNavigator(const std::string& fileName, common::FileServices& files,
                          ConversionOutput& output);

}  // namespace conversion
