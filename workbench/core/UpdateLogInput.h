#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/core/Dialogs.h"
#include "common/core/LineFile.h"
#include "common/core/Locale.h"

namespace workbench {

// The three reading steps of Update Log: the recorded flight, the report's
// checkpoint table, and the check that the two describe the same flight.
// None of them changes the report.

// One line of "FS98.log". Numbers keep the low bits of what the line holds,
// texts are cut to their widths, as the report has always stored them.
struct MioRec {
    std::string TimeChars;  // at most 5
    std::string TimeCharsCopy;
    double Time = 0;  // day fraction
    std::uint16_t Heading = 0;
    std::uint32_t Altitude = 0;
    std::string Visibility;  // at most 4
    std::uint16_t Qnh = 0;
    std::uint16_t WindDirection = 0;
    std::uint8_t WindSpeed = 0;
    std::uint8_t Temperature = 0;  // the recorder writes below zero as 128 to 255
    std::uint16_t Fuel = 0;        // gallons
    double LegTime = 0;            // flown since the line before
    std::string LegTimeText;
    std::string Clouds;  // at most 20
};
using LogRecords = std::vector<MioRec>;

inline constexpr int kTimeCharsWidth = 5;
inline constexpr int kVisibilityWidth = 4;
inline constexpr int kCloudsWidth = 20;

// One line of the report's checkpoint table, split at its bars.
struct ReportRow {
    std::string Name;           // 10
    std::string Vor;            // 6
    std::string Ndb;            // 7
    std::string Hdg;            // 4
    std::string Alt;            // 6
    std::string WindDirection;  // 3
    std::string WindSpeed;      // 3
    std::int16_t LegDist = 0;   // planned rows only
    std::string Remaining;      // 4
    std::string Ete;            // 5
    std::string Eto;            // 5
};
using ReportRows = std::vector<ReportRow>;

inline constexpr int kNameWidth = 10;
inline constexpr int kVorWidth = 6;
inline constexpr int kNdbWidth = 7;
inline constexpr int kHdgWidth = 4;
inline constexpr int kAltWidth = 6;
inline constexpr int kRowWindWidth = 3;
inline constexpr int kRemainingWidth = 4;
inline constexpr int kEteWidth = 5;
inline constexpr int kEtoWidth = 5;

// The rows with the editor lines they came from: row p is line FirstRowLine + p.
// An empty table has LastRowLine = FirstRowLine - 1.
struct ReportTable {
    ReportRows Rows;
    int FirstRowLine = 0;
    int LastRowLine = 0;
};

inline constexpr char kFlightLogName[] = "FS98.log";
inline constexpr char kReadingCaption[] = "Leggo i dati...";
inline constexpr char kCountMismatchText[] =
    "Points recorded with FSimulator\r\nnot equals FlightPlan points";

// What Update Log touches of the editor page besides the Dialogs.
class UpdateLogPage {
  public:
    virtual ~UpdateLogPage() = default;
    virtual common::Lines EditorLines() const = 0;
    virtual void SetEditorLines(const common::Lines& lines) = 0;
    virtual void SetCaption(const std::string& caption) = 0;
    // The hourglass while the log is read; every true is followed by a false.
    virtual void SetBusyPointer(bool busy) = 0;
};

// Reads flightDir + separator + "FS98.log" whole. A missing file fails before
// the caption changes; from then on the caption reads "Leggo i dati..." and
// the busy pointer is back to normal when this returns or throws. A time that
// is not a clock time or a number that is not an integer stops the reading.
LogRecords ReadFlightLog(const std::string& flightDir, const common::Locale& locale,
                         UpdateLogPage& page);

// The table is the lines from three below the last line holding "CHK-PNT" to
// two above the last line holding "TOTALS:" (either marker only within the
// first 80 characters; line 0 stands in for a missing one). A table ending
// above its start is "Range check error"; a planned row (odd position) whose
// distance does not begin with a number fails as that integer.
ReportTable ReadReportTable(const common::Lines& editorLines);

// True when the named rows (the Depart row and the planned rows) are as many
// as the log's lines; otherwise the two-line error box, and false.
bool CheckPointCount(const ReportRows& rows, std::size_t logLines, common::Dialogs& dialogs);

}  // namespace workbench
