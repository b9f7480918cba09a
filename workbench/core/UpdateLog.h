#pragma once

#include <cstdint>
#include <string>

#include "common/core/Dialogs.h"
#include "common/core/LineFile.h"
#include "common/core/Locale.h"
#include "workbench/core/UpdateLogInput.h"

namespace workbench {

// Update Log: merges the recorded flight into the report open in the editor.
// Row positions count from 0 at the table's first line: 0 is the Depart row,
// 2i - 1 the planned row and 2i the actual-time row of log line i. Only rows
// and log lines that exist are read or written, so a hand-edited table of
// another shape that passes the count check is merged as far as it goes.

inline constexpr char kFuelAttentionText[] = "Attention with Fuel";

// The hour (0-23) and minute (0-59) of a day fraction, decoded as the clock
// texts are: milliseconds rounded, whole days dropped, seconds not carried.
std::uint16_t HourOfTime(double time);
std::uint16_t MinuteOfTime(double time);

// Writes the flown times, altitudes and winds of the log into the rows.
void FillRowsFromLog(ReportRows& rows, const LogRecords& log, const common::Locale& locale);

// Forecasts each planned row after an actual-time row at the pace of the leg
// just flown. A leg distance of 0 to divide by is "Floating point division by
// zero" ("Invalid floating point operation" when the next one is 0 too); an
// actual-time row without clock times fails as that time.
void ForecastNextLegs(ReportRows& rows, const common::Locale& locale);

// Rebuilds the table's lines from the rows; whatever stood after the ETO
// column is dropped.
void RewriteTable(common::Lines& lines, const ReportTable& table);

// The minutes of the whole flight, whole days dropped.
std::uint16_t FlownMinutes(const LogRecords& log);

// Replaces what follows "Time=" on the TOTALS line (two below the table) with
// the flown time; without "Time=" the line keeps its first 5 characters.
void RewriteTotalsLine(common::Lines& lines, const ReportTable& table, const LogRecords& log,
                       const common::Locale& locale);

// Kind 1 writes log line 0 into the data row four below "TAKE-OFF DATA", kind 2
// the last log line four below "LANDING DATA"; any other kind, an empty log, a
// missing marker or a marker without its data row changes nothing.
void UpdateTakeoffLandingRow(common::Lines& lines, const LogRecords& log, int kind,
                             const common::Locale& locale);

// The "Update Log" button: merges "FS98.log" of flightDir into the page's
// text. False, with the text as it was, when the count check fails. The
// merged text reaches the page before "Attention with Fuel" shows and also
// when the fuel step fails, since by then the table, the totals and the data
// rows are rewritten (the editor has no undo for them); a failure before the
// rewrite leaves the page's text untouched.
bool UpdateLog(UpdateLogPage& page, const std::string& flightDir, const common::Locale& locale,
               common::Dialogs& dialogs);

}  // namespace workbench
