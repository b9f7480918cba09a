#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/core/LineFile.h"

namespace workbench {

// The layout of "Report.log": the head and tail templates and the builders of
// the table's rows and of the totals line. Every reader of the report finds
// its place by the marker texts below, never by line numbers, since the
// clearance chain adds lines to the head and the pilot edits the text.
namespace report {

inline constexpr const char* kCheckpointMarker = "CHK-PNT";
inline constexpr const char* kTotalsMarker = "TOTALS:";
inline constexpr const char* kTakeOffMarker = "TAKE-OFF DATA";
inline constexpr const char* kLandingMarker = "LANDING DATA";
inline constexpr const char* kAircraftMarker = "Aircraft Ident :";
inline constexpr const char* kPreparedByLabel = "Prepared by:";
inline constexpr const char* kPilotLabel = "Pilot          :";

// Update Log reads only this many characters of a line: it looks for the
// markers there and keeps no more of a line it rewrites.
inline constexpr std::size_t kLineSpan = 80;

inline bool HasMarker(const std::string& line, std::string_view marker) {
    return std::string_view(line).substr(0, kLineSpan).find(marker) != std::string_view::npos;
}

// Lines of the head and tail that preparation fills.
inline constexpr int kTestaAircraftLine = 2;
inline constexpr int kTestaPilotLine = 3;
inline constexpr int kTestaDateLine = 4;
inline constexpr int kTestaClearanceLine = 6;
inline constexpr int kCodaPreparedByLine = 36;

// A clearance chain line this long takes no further note: the next one starts
// a line of its own.
inline constexpr int kClearanceWrap = 60;

// The row table starts this many lines below the "CHK-PNT" line and ends this
// many above the "TOTALS:" line, the dash line between.
inline constexpr int kFirstRowBelowCheckpoint = 3;
inline constexpr int kTotalsBelowLastRow = 2;

// Widths of the row fields: names are filled but never cut, numbers are
// zero-filled but never cut, so a long value moves the later separators.
inline constexpr int kNameWidth = 8;
inline constexpr int kAltitudeWidth = 6;
inline constexpr int kWindWidth = 6;
inline constexpr int kLegDigits = 3;
inline constexpr int kRemainingDigits = 4;
inline constexpr int kDistanceWidth = 8;  // leg, "/", remaining
inline constexpr int kTimeWidth = 5;      // hh, separator, mm; also ETE and ATE
// A row with every field at its width, and the columns of its separators
// after the heading and after the distance.
inline constexpr int kRowLength = 63;
inline constexpr int kHeadingEndColumn = 28;
inline constexpr int kDistanceEndColumn = 51;

// The data row of the take-off and the landing table stands this many lines
// below its marker. Runway and transition level fill its first characters, the
// time follows them, and the wind field starts at the column after the time's.
inline constexpr int kDataRowBelowMarker = 4;
inline constexpr int kDataRowBeforeTime = 18;
inline constexpr int kDataRowWindColumn = 25;
inline constexpr int kDataRowWindWidth = 6;
inline constexpr int kDataRowVisibilityWidth = 12;
inline constexpr int kDataRowCloudsWidth = 8;
inline constexpr int kDataRowTempWidth = 6;

// The head (11 lines) and the tail (38 lines) as a fresh page holds them.
common::Lines Testa();
common::Lines Coda();

// The line between the table and the totals: 67 "-".
std::string DashLine();

// The departure's one row. `name` and `heading` stand as the planner gives
// them; `altitude` is the 6-character altitude text.
std::string DepartRow(const std::string& name, const std::string& heading,
                      const std::string& altitude, std::int32_t remaining,
                      const std::string& departTime);

// A checkpoint's planned row. The name is filled to 8 but never cut; the
// other fields stand as given, the frequencies blank unless set.
struct PlannedRowFields {
    std::string name;
    std::string vor = "      ";
    std::string ndb = "      ";
    std::string heading;
    std::string altitude;
    std::int32_t leg = 0;
    std::int32_t remaining = 0;
    std::string eteMinutes;  // two digits
    std::string eto;         // hh, separator, mm
};
std::string PlannedRow(const PlannedRowFields& row);

// The row under each planned row that Update Log fills with flown values.
std::string ActualTimeRow(char timeSeparator);

std::string TotalsLine(std::int32_t totalDistance, const std::string& totalTime,
                       const std::string& approachTime);

}  // namespace report

}  // namespace workbench
