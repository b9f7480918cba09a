/*
 * Reads what Update Log needs from two sources. The flight log file is split at commas into one
 * record per line, with the time flown since the line before. The checkpoint table is located by
 * its two markers in the editor lines and split at bars into rows. A count check then compares the
 * named rows with the log lines. Lines are read in file order because each leg time subtracts the
 * previous record's clock time.
 */
#include "workbench/core/UpdateLogInput.h"

#include "common/core/Paths.h"
#include "common/core/RuntimeError.h"
#include "common/core/TextConvert.h"
#include "common/core/TextHelpers.h"
#include "workbench/core/NavigationLogReport.h"

namespace workbench {

namespace {

// Restores the normal pointer however the reading ends.
class BusyPointer {
  public:
    explicit BusyPointer(UpdateLogPage& page) : page_(page) { page_.SetBusyPointer(true); }
    ~BusyPointer() { page_.SetBusyPointer(false); }
    // Copying is deleted, so each object gives exactly one true and one false call.
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

  private:
    UpdateLogPage& page_;
};

// A midnight between two lines is taken as one day less the earlier time plus
// the later one, built from these clock texts so that the locale's separator
// is the only one that can be read.
struct MidnightClock {
    // 23:59 as a day fraction.
    double lastMinute;
    // 0:01 as a day fraction; added to lastMinute it makes one full day.
    double oneMinute;
};

MidnightClock ReadMidnightClock(const common::Locale& locale) {
    const std::string sep(1, locale.timeSeparator);
    return {common::TextToTime("23" + sep + "59", locale),
            common::TextToTime("0" + sep + "1", locale)};
}

// Comma fields, counted from 1, are: time, heading, altitude, visibility, QNH, wind direction,
// wind speed, temperature, fuel and clouds. The time field is kept both as cut text and as a day
// fraction. Numbers are narrowed by static_cast, so a temperature of -5 is stored as 251.
MioRec ReadLogLine(const std::string& line, const common::Locale& locale) {
    MioRec rec;
    rec.TimeChars = common::LeftCopy(common::GetField(line, 1, ','), kTimeCharsWidth);
    rec.TimeCharsCopy = rec.TimeChars;
    rec.Visibility = common::LeftCopy(common::GetField(line, 4, ','), kVisibilityWidth);
    rec.Time = common::TextToTime(common::GetField(line, 1, ','), locale);
    auto number = [&](int field) { return common::TextToInt(common::GetField(line, field, ',')); };
    rec.Heading = static_cast<std::uint16_t>(number(2));
    rec.Altitude = static_cast<std::uint32_t>(number(3));
    rec.Qnh = static_cast<std::uint16_t>(number(5));
    rec.WindDirection = static_cast<std::uint16_t>(number(6));
    rec.WindSpeed = static_cast<std::uint8_t>(number(7));
    rec.Temperature = static_cast<std::uint8_t>(number(8));
    rec.Fuel = static_cast<std::uint16_t>(number(9));
    rec.Clouds = common::LeftCopy(common::GetField(line, 10, ','), kCloudsWidth);
    return rec;
}

// Bar fields 1-5 are name, VOR, NDB, heading and altitude. Field 7 holds "leg/remaining", field 8
// the ETE and field 9 the ETO.
ReportRow ReadRow(const std::string& line, bool planned) {
    ReportRow row;
    row.Name = common::LeftCopy(common::GetField(line, 1, '|'), kNameWidth);
    row.Vor = common::LeftCopy(common::GetField(line, 2, '|'), kVorWidth);
    row.Ndb = common::LeftCopy(common::GetField(line, 3, '|'), kNdbWidth);
    row.Hdg = common::LeftCopy(common::GetField(line, 4, '|'), kHdgWidth);
    row.Alt = common::LeftCopy(common::GetField(line, 5, '|'), kAltWidth);
    const std::string distance = common::GetField(line, 7, '|');
    // Three characters hold at most "999" or "-99", so the 16 bits always fit.
    if (planned)
        row.LegDist = static_cast<std::int16_t>(
            common::TextToInt(common::LeftCopy(distance, report::kLegDigits)));
    // Remaining is the part of the distance cell after the slash, so "045/120" gives "120".
    row.Remaining = common::LeftCopy(
        common::GetField(common::LeftCopy(distance, report::kDistanceWidth), 2, '/'),
        kRemainingWidth);
    row.Ete = common::LeftCopy(common::GetField(line, 8, '|'), kEteWidth);
    row.Eto = common::LeftCopy(common::GetField(line, 9, '|'), kEtoWidth);
    return row;
}

}  // namespace

LogRecords ReadFlightLog(const std::string& flightDir, const common::Locale& locale,
                         UpdateLogPage& page) {
    const common::Lines lines = common::LoadLines(common::JoinPath(flightDir, kFlightLogName));
    page.SetCaption(kReadingCaption);
    BusyPointer busy(page);

    const MidnightClock clock = ReadMidnightClock(locale);
    LogRecords records;
    records.reserve(lines.size());
    for (const std::string& line : lines) {
        MioRec rec = ReadLogLine(line, locale);
        if (!records.empty()) {
            const double previous = records.back().Time;
            // Across midnight, a previous time of 23:50 and a new one of 0:10 give 23:59 - 23:50 +
            // 0:10 + 0:01, which is 20 minutes.
            rec.LegTime = rec.Time >= previous
                              ? rec.Time - previous
                              : clock.lastMinute - previous + rec.Time + clock.oneMinute;
        }
        rec.LegTimeText = common::LongTimeText(rec.LegTime, locale);
        records.push_back(std::move(rec));
    }
    return records;
}

ReportTable ReadReportTable(const common::Lines& editorLines) {
    ReportTable table;
    for (std::size_t i = 0; i < editorLines.size(); ++i) {
        const int line = static_cast<int>(i);
        if (report::HasMarker(editorLines[i], report::kCheckpointMarker))
            table.FirstRowLine = line + report::kFirstRowBelowCheckpoint;
        if (report::HasMarker(editorLines[i], report::kTotalsMarker))
            table.LastRowLine = line - report::kTotalsBelowLastRow;
    }
    const int count = table.LastRowLine - table.FirstRowLine + 1;
    // A count of 0, meaning LastRowLine is FirstRowLine - 1, is an empty table and passes;
    // anything lower fails.
    if (count < 0) throw common::errors::RangeCheck();

    table.Rows.reserve(static_cast<std::size_t>(count));
    for (int p = 0; p < count; ++p) {
        const std::string& line = common::LineAt(editorLines, table.FirstRowLine + p);
        // Only odd positions are planned rows, so only they parse LegDist.
        table.Rows.push_back(ReadRow(line, p % 2 == 1));
    }
    return table;
}

bool CheckPointCount(const ReportRows& rows, std::size_t logLines, common::Dialogs& dialogs) {
    std::size_t named = 0;
    // The name of an actual-time row is all blanks, which the field split
    // leaves empty; anything above a blank in byte order is a checkpoint.
    for (const ReportRow& row : rows)
        if (row.Name > " ") ++named;
    // A Depart row plus 4 planned rows must meet exactly 5 log lines.
    if (named == logLines) return true;
    dialogs.ShowError(kCountMismatchText);
    return false;
}

}  // namespace workbench
