/*
 * Merges a recorded flight log into the report text shown in the editor. UpdateLog reads the log
 * and the checkpoint table, then writes flown values into the rows. It forecasts each next leg
 * from the pace of the one just flown, then rewrites the table lines, the TOTALS line and the
 * take-off and landing data rows. All of this happens on a copy of the editor lines, before the
 * fuel block is written. FillRowsFromLog must run before ForecastNextLegs, because the forecast
 * parses the ETE and ETO texts that the fill step wrote.
 */
#include "workbench/core/UpdateLog.h"

#include "common/core/RuntimeError.h"
#include "common/core/TextConvert.h"
#include "common/core/TextHelpers.h"
#include "workbench/core/FuelBlock.h"
#include "workbench/core/NavigationLogReport.h"

namespace workbench {

namespace {

// Each cell of the take-off or landing data row, including its closing bar, is cut to this many
// characters.
constexpr int kDataPieceWidth = 20;

// Clock times in the table are always five characters, hours zero-filled.
std::string ClockText(double time, const common::Locale& locale) {
    // The hour text comes without a leading zero, and the left padding with '0' restores it; with
    // a ':' separator, "9:30" becomes "09:30".
    return common::PadLeft('0', common::TimeToHourMinText(time, locale), report::kTimeWidth);
}

std::string Decimal(long long n) {
    return std::to_string(n);
}

// The numbers become decimal text cut to the row's field widths. For example, an altitude of
// 1234567 keeps only "123456" under kAltWidth 6.
void FillPlannedRow(ReportRow& row, const MioRec& rec) {
    row.Hdg = common::LeftCopy(Decimal(rec.Heading), kHdgWidth);
    row.Alt = common::LeftCopy(Decimal(rec.Altitude), kAltWidth);
    row.WindDirection = common::LeftCopy(Decimal(rec.WindDirection), kRowWindWidth);
    row.WindSpeed = common::LeftCopy(Decimal(rec.WindSpeed), kRowWindWidth);
}

// Ete receives the leg's flown duration and Eto the clock time of the log line. Both pass through
// ClockText, so their hours are zero-filled.
void FillFlownTimes(ReportRow& row, const MioRec& rec, const common::Locale& locale) {
    row.Ete = common::LeftCopy(ClockText(rec.LegTime, locale), kEteWidth);
    row.Eto = common::LeftCopy(ClockText(rec.Time, locale), kEtoWidth);
}

// Works from the first kLineSpan characters of the old line. A planned row gets fresh altitude,
// wind direction and leg/remaining distance cells after the heading column. Every row then ends
// with new ETE and ETO cells, each padded and closed by a bar.
std::string RebuildRow(const std::string& line, const ReportRow& row, bool planned) {
    const std::string t = common::LeftCopy(line, report::kLineSpan);
    // A planned row keeps its name, frequencies and heading as the pilot left
    // them, the other rows everything before the times.
    std::string out;
    if (planned) {
        out = common::LeftCopy(t, report::kHeadingEndColumn) +
              common::PadRight(' ', row.Alt, report::kAltitudeWidth) + "|" +
              common::PadLeft(' ', row.WindDirection, report::kWindWidth) + "|" +
              common::PadLeft('0', Decimal(row.LegDist), report::kLegDigits) + "/" +
              common::PadLeft('0', row.Remaining, report::kRemainingDigits) + "|";
    } else {
        out = common::LeftCopy(t, report::kDistanceEndColumn);
    }
    return out + common::PadRight(' ', row.Ete, report::kTimeWidth) + "|" +
           common::PadRight(' ', row.Eto, report::kTimeWidth) + "|";
}

// The first record's LegTime stays 0, since ReadFlightLog sets it only from the second line on.
// The sum therefore spans the first to the last log line.
double TotalFlown(const LogRecords& log) {
    double total = 0;
    for (const MioRec& rec : log) total += rec.LegTime;
    return total;
}

std::string DataRowPiece(const std::string& text) {
    return common::LeftCopy(text, kDataPieceWidth);
}

}  // namespace

std::uint16_t HourOfTime(double time) {
    return static_cast<std::uint16_t>(common::DayFractionToClock(time).hour);
}

std::uint16_t MinuteOfTime(double time) {
    return static_cast<std::uint16_t>(common::DayFractionToClock(time).minute);
}

void FillRowsFromLog(ReportRows& rows, const LogRecords& log, const common::Locale& locale) {
    if (log.empty() || rows.empty()) return;
    rows[0].Eto = common::LeftCopy(common::HourMinuteText(log[0].Time, locale), kEtoWidth);
    // The first planned row shows the first leg as flown: nothing before it
    // gives a pace to forecast from.
    if (log.size() > 1 && rows.size() > 1) FillFlownTimes(rows[1], log[1], locale);
    // The bound stops before a planned row that does not exist. The inner check skips a missing
    // trailing actual row.
    for (std::size_t i = 1; i < log.size() && 2 * i - 1 < rows.size(); ++i) {
        FillPlannedRow(rows[2 * i - 1], log[i]);
        if (2 * i < rows.size()) FillFlownTimes(rows[2 * i], log[i], locale);
    }
}

// Visits actual rows p = 2, 4, ... that have a planned row after them. Row p's ETE becomes whole
// minutes, which are scaled by the next leg over the flown leg (rows p+1 and p-1) and truncated.
// For example, 20 minutes over a leg of 40 with a next leg of 30 gives 15, so ETE "15", and an ETO
// of 10:20 becomes 10:35.
void ForecastNextLegs(ReportRows& rows, const common::Locale& locale) {
    for (std::size_t p = 2; p + 1 < rows.size(); p += 2) {
        const double flown = common::TextToTime(rows[p].Ete, locale);
        const auto minutes =
            static_cast<std::uint16_t>(HourOfTime(flown) * 60 + MinuteOfTime(flown));
        const long double flownLeg = rows[p - 1].LegDist;
        const long double nextLeg = rows[p + 1].LegDist;
        // The zero check comes before the division, so a zero leg raises one of the two errors
        // instead of an infinity or NaN reaching TruncToInt64.
        if (flownLeg == 0) {
            if (nextLeg == 0) throw common::errors::InvalidFloatOperation();
            throw common::errors::DivisionByZero();
        }
        const std::int64_t forecast = common::TruncToInt64(nextLeg / flownLeg * minutes);
        const std::string ete = common::PadLeft('0', Decimal(forecast), 2);
        const double over = common::AddMinutes(common::TextToTime(rows[p].Eto, locale), forecast);
        rows[p + 1].Ete = common::LeftCopy(ete, kEteWidth);
        rows[p + 1].Eto = common::LeftCopy(common::HourMinuteText(over, locale), kEtoWidth);
    }
}

// Row p goes back to line FirstRowLine + p, and odd positions are rebuilt as planned rows. Rows
// beyond the editor's last line are dropped, not appended.
void RewriteTable(common::Lines& lines, const ReportTable& table) {
    for (std::size_t p = 0; p < table.Rows.size(); ++p) {
        const std::size_t index = static_cast<std::size_t>(table.FirstRowLine) + p;
        if (index >= lines.size()) break;
        lines[index] = RebuildRow(lines[index], table.Rows[p], p % 2 == 1);
    }
}

// Hours times 60 plus minutes of the summed legs; a total of 2 h 35 gives 155.
std::uint16_t FlownMinutes(const LogRecords& log) {
    const double total = TotalFlown(log);
    return static_cast<std::uint16_t>(HourOfTime(total) * 60 + MinuteOfTime(total));
}

void RewriteTotalsLine(common::Lines& lines, const ReportTable& table, const LogRecords& log,
                       const common::Locale& locale) {
    // Computed in long long so that a negative LastRowLine plus the offset is caught by the check
    // below instead of wrapping through size_t.
    const long long index = static_cast<long long>(table.LastRowLine) + report::kTotalsBelowLastRow;
    if (index < 0 || index >= static_cast<long long>(lines.size())) return;
    std::string& line = lines[static_cast<std::size_t>(index)];
    const std::string t = common::LeftCopy(line, report::kLineSpan);
    const std::string total = common::TimeToHourMinText(TotalFlown(log), locale);
    const std::size_t k = t.find("Time=");
    line =
        k == std::string::npos ? common::LeftCopy(t, 5) + total : t.substr(0, k) + "Time=" + total;
}

void UpdateTakeoffLandingRow(common::Lines& lines, const LogRecords& log, int kind,
                             const common::Locale& locale) {
    if ((kind != 1 && kind != 2) || log.empty()) return;
    const char* marker = kind == 1 ? report::kTakeOffMarker : report::kLandingMarker;
    const MioRec& rec = kind == 1 ? log.front() : log.back();
    // Only the first line holding the marker is used, since the loop returns once that row is
    // written.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!report::HasMarker(lines[i], marker)) continue;
        // A table cut short by hand has no data row to fill.
        if (i + report::kDataRowBelowMarker >= lines.size()) return;
        std::string& row = lines[i + report::kDataRowBelowMarker];
        const std::string t = common::LeftCopy(row, report::kLineSpan);
        // Direction and speed are joined by a slash, so 270 and 15 give "270/15".
        const std::string wind = Decimal(rec.WindDirection) + "/" + Decimal(rec.WindSpeed);
        // The runway and transition level stay as the pilot left them.
        row =
            common::LeftCopy(t, report::kDataRowBeforeTime) +
            DataRowPiece(
                common::LeftCopy(common::LongTimeText(rec.Time, locale), report::kTimeWidth) +
                "|") +
            DataRowPiece(common::PadLeft(' ', wind, report::kDataRowWindWidth) + "|") +
            DataRowPiece(common::PadRight(' ', common::LeftCopy(rec.Visibility + " mi", 7),
                                          report::kDataRowVisibilityWidth) +
                         "|") +
            DataRowPiece(common::PadRight(' ', rec.Clouds, report::kDataRowCloudsWidth) + "|") +
            DataRowPiece(
                common::PadRight(' ', Decimal(rec.Temperature), report::kDataRowTempWidth) + "|") +
            DataRowPiece(Decimal(rec.Qnh) + " |");
        return;
    }
}

// The count check runs on the untouched table and can still stop everything. After that, every
// change lives in the local copy until show() hands it to the page.
bool UpdateLog(UpdateLogPage& page, const std::string& flightDir, const common::Locale& locale,
               common::Dialogs& dialogs) {
    const LogRecords log = ReadFlightLog(flightDir, locale, page);
    const common::Lines before = page.EditorLines();
    ReportTable table = ReadReportTable(before);
    // Returns false here, before any rewrite, so the page keeps its text.
    if (!CheckPointCount(table.Rows, log.size(), dialogs)) return false;

    FillRowsFromLog(table.Rows, log, locale);
    ForecastNextLegs(table.Rows, locale);
    common::Lines lines = before;
    RewriteTable(lines, table);
    RewriteTotalsLine(lines, table, log, locale);
    UpdateTakeoffLandingRow(lines, log, 1, locale);
    UpdateTakeoffLandingRow(lines, log, 2, locale);

    // A second run on the same log changes nothing; the editor then keeps its
    // caret and its modified mark.
    auto show = [&] {
        if (lines != before) page.SetEditorLines(lines);
    };
    // The readings are widened before subtracting, so fuel that rose gives a negative value; for
    // example, 80 then 95 gives -15, which takes the warning path.
    const std::int32_t fuelUsed =
        log.empty() ? 0 : std::int32_t{log.front().Fuel} - std::int32_t{log.back().Fuel};
    if (fuelUsed <= 0) {
        show();
        dialogs.ShowError(kFuelAttentionText);
        return true;
    }
    try {
        // The block is computed from the whole-day-dropped flight minutes and the gallons used. It
        // is written into the same copy the table rewrite filled.
        WriteCalculatedFuelBlock(lines, FlownMinutes(log), static_cast<double>(fuelUsed));
    } catch (...) {
        show();
        throw;
    }
    show();
    return true;
}

}  // namespace workbench
