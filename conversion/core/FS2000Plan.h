#pragma once

#include <string>
#include <vector>

#include "common/core/Dialogs.h"
#include "common/core/FileServices.h"
#include "conversion/core/ConversionOutput.h"
#include "conversion/core/PlanFile.h"
#include "conversion/core/PlannerWaypointFile.h"

namespace conversion {

// One waypoint of an FS2000 plan, its texts as the plan's lines carry them.
struct ACSREC {
    std::string ident;          // at most 6 characters
    std::string description;    // first 10 characters of the name, type letter, ":", number
    std::string latitudeText;   // LatitudeText
    std::string longitudeText;  // LongitudeText
    std::string typeLetter;     // V, N, A, I or U
};

inline constexpr const char* kFs2000PlanName = "FS98.pln";
inline constexpr const char* kBadFileFormat = "Bad File Format. Check It!";

// The plan's waypoint from a planner point. Only a VOR's or an NDB's
// frequency is read as a number ("'%s' is not a valid integer value").
ACSREC MakePlanPoint(const PlannerPoint& point);

// Lines 1 to 6, the cruising altitude rounded and written as "00000".
void WritePlanHeader(PlanFile& plan, long double altitude);

// Writes the FS2000 plan of the planner waypoint file to the temporary folder
// and records it as the conversion output (kind 4).
//
// The plan file is created and its head written before the planner file is
// read. A file with fewer than 14 lines per announced point is shown as
// "Bad File Format. Check It!" and converted as that many empty points, and
// the call returns normally. An error at a point still completes and records
// the plan (that point and the later ones empty) before it goes on to the
// caller. An error before the points (no planner file, no count) leaves the
// head alone in the file and the output as it was. A count of 0 gives the
// 13-line plan of no waypoint, its departure and destination empty, like any
// other count.
void ConvertToFS2000Plan(const std::string& fileName, long double altitude,
                         common::FileServices& files, common::Dialogs& dialogs,
                         ConversionOutput& output);

}  // namespace conversion
