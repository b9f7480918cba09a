/*
 * Turns the flight planner's fixed-column export into the report. Flightplanner runs the private
 * steps in order: find the departure below the "#" line, collect the aircraft, approach, arrival
 * and fuel, then build the head, table rows and totals. RunValues carries what these steps share
 * and is made fresh each run, while the notes, ident, date, TempFile and stamped templates stay on
 * the object. The later fills each write TempFile, and the page is reloaded from it, so they must
 * run in this order.
 */
#include "workbench/core/ReportPreparation.h"

#include <optional>

#include "common/core/Paths.h"
#include "common/core/RuntimeError.h"
#include "common/core/TextConvert.h"
#include "common/core/TextHelpers.h"
#include "workbench/core/FuelBlock.h"

namespace workbench {

namespace {

// Characters first..last of a line, counted from 1; what exists of them when
// the line is shorter.
std::string Columns(const std::string& line, std::size_t first, std::size_t last) {
    // Columns are counted from 1. Columns("ABCDE", 2, 9) gives "BCDE", and a first column of 0 or
    // past the end gives an empty text.
    if (first < 1 || first > line.size() || last < first) return {};
    return line.substr(first - 1, last - first + 1);
}

// Returns everything from column `first` to the end, or an empty text when the line is shorter.
std::string ColumnsFrom(const std::string& line, std::size_t first) {
    return first > line.size() ? std::string() : line.substr(first - 1);
}

bool Contains(const std::string& line, const char* text) {
    return line.find(text) != std::string::npos;
}

// The index counts from 0, but the message counts from 1.
std::string LinePlace(std::size_t index) {
    return "Line " + std::to_string(index + 1) + " of the flight plan";
}

// The planner writes its times with its own separator in the third
// character; a field too short to hold one cannot be a time, and guessing at
// it would put a wrong time into the report.
std::string WithSeparator(std::string time, char separator, std::size_t lineIndex) {
    // For example, "12.30" with ':' becomes "12:30".
    if (time.size() < 3)
        throw common::RuntimeError(LinePlace(lineIndex) + " has no time in columns 88-92");
    time[2] = separator;
    return time;
}

// The gallons stand after the first "(" (or from the line's start) and before
// the marker.
std::string FuelText(const std::string& line, std::size_t marker) {
    // For a line like "Block (  35 gallons fuel required", the text taken is "  35 ", and the
    // caller removes its blanks. A "(" that stands after the marker gives an empty text.
    const std::size_t open = line.find('(');
    const std::size_t start = open == std::string::npos ? 0 : open + 1;
    return marker > start ? line.substr(start, marker - start) : std::string();
}

// The altitude text after a climb or descent remark: 5 characters starting
// `offset` characters into the remark.
std::optional<std::string> AltitudeText(const std::string& line) {
    // The offsets skip the remark ("Climb to" is 8 characters, "Descend to" is 10) and one blank,
    // so "Climb to 4500" yields "4500 " padded to 6. A climb remark wins over a descent remark on
    // the same line.
    std::size_t at = line.find("Climb to");
    std::size_t offset = 9;
    if (at == std::string::npos) {
        at = line.find("Descend to");
        offset = 11;
    }
    if (at == std::string::npos) return std::nullopt;
    return common::PadRight(' ', Columns(line, at + offset + 1, at + offset + 5),
                            report::kAltitudeWidth);
}

bool IsRowLine(const std::string& line) {
    // The line must not be empty; AppendRows skips empty lines before calling this.
    return line[0] >= '1' && line[0] <= '9';
}

// What a checkpoint row line names and tunes.
struct Checkpoint {
    std::string name;
    std::string vor = "      ";
    std::string ndb = "      ";
};

// The line is read in one of four layouts. A VOR line names the 3 characters after "[", or from
// column 1 when there is none. An NDB line names the characters after "[" up to the one before
// "]". A line with byte 0xB0 in column 18 names columns 59-66, and any other line names columns
// 15-22. The name is then filled to 8 characters but never cut.
Checkpoint ReadCheckpoint(const std::string& line) {
    Checkpoint c;
    const std::size_t open = line.find('[');
    const std::size_t afterOpen = open == std::string::npos ? 1 : open + 2;
    if (Contains(line, "VOR :")) {
        c.name = Columns(line, afterOpen, afterOpen + 2);
        c.vor = Columns(line, 65, 70);
    } else if (Contains(line, "NDB :")) {
        if (const std::size_t close = line.find(']'); close != std::string::npos)
            c.name = Columns(line, afterOpen, close);
        c.ndb = Columns(line, 66, 71);
    } else if (line.size() >= 18 && line[17] == '\xB0') {
        c.name = Columns(line, 59, 66);
    } else {
        c.name = Columns(line, 15, 22);
    }
    c.name = common::PadRight(' ', c.name, report::kNameWidth);
    return c;
}

}  // namespace

ReportPreparation::ReportPreparation(common::Dialogs& dialogs, common::FileServices& files)
    : dialogs_(dialogs), files_(files) {}

void ReportPreparation::SaveWorkingFile(const common::Lines& lines) const {
    // Without a working file name, nothing is written and the run stops here.
    if (TempFile.empty()) throw common::errors::CannotCreateFile(TempFile);
    // Scratch that the run reads back at once: only "Report.log" needs to wait
    // for the disk.
    common::SaveLines(TempFile, lines, common::Durability::kCached);
}

// What one run of Prepare Log reads from the export and carries from step to
// step; a fresh set each run.
struct ReportPreparation::RunValues {
    // When no line has "#", the departure is read from line index 2.
    std::size_t hashLine = 0;  // the first line with "#", 0 when none has one
    std::string departLine;
    std::string distanceLine;
    std::string firstTime;
    std::string aircraft;
    std::string arriveTime;
    std::string fuelText;
    std::int32_t approachDist = 0;
    std::string approachTime;
    std::int32_t totalDistance = 0;
    std::int32_t remaining = 0;
    std::string departTime;
    std::string previous;  // the time over the checkpoint before
    // This is true when the first leg's time equals the arrival time, so columns 88-92 hold clock
    // times over each checkpoint; otherwise they hold leg durations.
    bool clockMode = false;
    std::string altitude = std::string(report::kAltitudeWidth, ' ');
    std::string totalTime;
    std::optional<std::size_t> totalLine;
    // This is the sum of the rows' ETE minutes, passed to the fuel block.
    std::int16_t totalMinutes = 0;
    int noteIndex = 1;
};

bool ReportPreparation::Flightplanner(common::Lines& shown, common::Lines& working,
                                      const common::PilotSettings& settings,
                                      const common::Locale& locale, const common::Date& today) {
    // The first line must begin with "Flightplanner"; an empty page fails too.
    if (common::LeftCopy(shown.empty() ? std::string() : shown.front(), 13) != "Flightplanner") {
        dialogs_.ShowError(kNoFileMessage);
        return false;
    }
    TempFile = files_.NewTempFile();
    // Clearing the notes keeps a shorter plan from inheriting checkpoint names from the run
    // before.
    ClearanceNotes.fill({});
    RunValues run;
    // The approach time stays "00", separator, "00" unless an approach line sets it.
    run.approachTime = std::string("00") + locale.timeSeparator + "00";
    shown.clear();

    ReadDeparture(working, run);
    ReadMarkers(working, locale.timeSeparator, run);
    const std::int32_t fuelRequired = common::TextToInt(run.fuelText);
    AppendTesta(shown, settings.PilotName);
    StartTable(locale.timeSeparator, run);
    AppendRows(shown, working, locale, run);
    AppendTotals(shown, locale, run);
    // The departure ident goes after "Clearance:" before the chain of notes is added behind it.
    common::LineAt(shown, report::kTestaClearanceLine) += DepartureIdent;

    // The date and chain fill only the head and table; the tail is appended after the reload,
    // since the take-off marker it holds is needed by the next step.
    AddDateAndClearance(shown, locale, today);
    // The page is emptied before it reloads: a working file that cannot be
    // read leaves it empty, as it always has.
    shown.clear();
    shown = common::LoadLines(TempFile);
    AppendCoda(shown, settings);

    AddAircraftAndTakeoffTime(shown, run.departTime, run.aircraft);
    shown.clear();
    shown = common::LoadLines(TempFile);

    // This step is handed the file by path, so the page is reloaded afterwards to take up what the
    // file then holds.
    WriteEstimatedFuelBlock(TempFile, run.totalMinutes, fuelRequired);
    shown = common::LoadLines(TempFile);

    // "Report.log" is written only here, after every step has succeeded.
    common::SaveLines(common::JoinPath(settings.FlightDir, kReportFileName), shown);
    working = shown;
    return true;
}

void ReportPreparation::ReadDeparture(const common::Lines& working, RunValues& run) {
    for (std::size_t i = 0; i < working.size(); ++i)
        if (Contains(working[i], "#")) {
            run.hashLine = i;
            break;
        }
    run.departLine = common::LineAt(working, run.hashLine + 2);
    DepartureIdent = Columns(run.departLine, 19, 26);
    run.distanceLine = common::LineAt(working, run.hashLine + 3);
    run.firstTime = Columns(run.distanceLine, 88, 92);
}

void ReportPreparation::ReadMarkers(const common::Lines& working, char separator, RunValues& run) {
    for (std::size_t i = 7; i < working.size(); ++i) {
        const std::string& line = working[i];
        if (Contains(line, "Aircraft:")) run.aircraft = Columns(line, 15, 34);
        if (Contains(line, "--> Approach")) {
            run.approachDist = common::TextToInt(Columns(line, 80, 82));
            run.approachTime = WithSeparator(Columns(line, 88, 92), separator, i);
        }
        if (Contains(line, "Arrive:")) run.arriveTime = Columns(line, 88, 92);
        if (const std::size_t at = line.find("gallons fuel required"); at != std::string::npos)
            run.fuelText = common::RemoveBlanks(FuelText(line, at));
    }
}

void ReportPreparation::AppendTesta(common::Lines& shown, const std::string& pilotName) {
    // The name is added only while the line still holds the bare label. A second run therefore
    // leaves the already stamped template as it is.
    if (Testa.at(report::kTestaPilotLine) == report::kPilotLabel)
        Testa[report::kTestaPilotLine] += pilotName;
    shown.insert(shown.end(), Testa.begin(), Testa.end());
}

void ReportPreparation::StartTable(char separator, RunValues& run) {
    // The total distance in columns 79-82 starts the remaining count, which each checkpoint then
    // lowers by its leg.
    run.totalDistance = common::TextToInt(Columns(run.distanceLine, 79, 82));
    run.remaining = run.totalDistance;
    // Columns 88-92 as "09.30" give "09:30"; the planner's separator in column 90 is replaced.
    run.departTime = Columns(run.departLine, 88, 89) + separator + Columns(run.departLine, 91, 92);
    run.previous = run.departTime;
    run.clockMode = run.firstTime == run.arriveTime;
}

void ReportPreparation::AppendRows(common::Lines& shown, const common::Lines& working,
                                   const common::Locale& locale, RunValues& run) {
    // The rows start at the departure line. Only lines beginning with 1-9 become rows, while every
    // line is still checked for remarks and "Total:".
    for (std::size_t i = run.hashLine + 2; i < working.size(); ++i) {
        const std::string& line = working[i];
        if (line.empty()) continue;
        if (IsRowLine(line)) {
            if (Columns(line, 5, 10) == "Depart")
                shown.push_back(report::DepartRow(Columns(line, 15, 22), Columns(line, 74, 77),
                                                  run.altitude, run.remaining, run.previous));
            else
                AppendCheckpoint(shown, line, i, locale, run);
        }
        // The remark is read after the row is built, so a new altitude applies only from the next
        // row on.
        if (auto newAltitude = AltitudeText(line)) run.altitude = *newAltitude;
        // The last "Total:" line found supplies both the total time and the line reported if that
        // time is malformed.
        if (Contains(line, "Total:")) {
            run.totalTime = Columns(line, 88, 92);
            run.totalLine = i;
        }
    }
}

void ReportPreparation::AppendCheckpoint(common::Lines& shown, const std::string& line,
                                         std::size_t lineIndex, const common::Locale& locale,
                                         RunValues& run) {
    const char sep = locale.timeSeparator;
    const bool arrival = Columns(line, 5, 10) == "Arrive";
    std::int32_t leg = common::TextToInt(Columns(line, 80, 82));
    // The approach distance counts as part of the arrival leg, both in the row and in the
    // remaining distance.
    if (arrival) leg += run.approachDist;
    run.remaining -= leg;

    std::string eto;
    std::string eteMinutes;
    // In clock mode, times are fractions of a day, so a negative difference gains one day. From
    // 23:50 to 00:10, the difference becomes 00:20 and the ETE becomes "20", the minutes in
    // columns 4-5.
    if (run.clockMode) {
        eto = WithSeparator(Columns(line, 88, 92), sep, lineIndex);
        // A checkpoint earlier than the one before is past midnight.
        double sinceLast =
            common::TextToTime(eto, locale) - common::TextToTime(run.previous, locale);
        if (sinceLast < 0) sinceLast += 1.0;
        eteMinutes = Columns(common::HourMinuteText(sinceLast, locale), 4, 5);
    } else {
        // Otherwise the leg time is added to the time before. From 09:30 with a leg of 00:25, the
        // ETO is 09:55 and the ETE is "25".
        const std::string legTime = WithSeparator(Columns(line, 88, 92), sep, lineIndex);
        eto = common::HourMinuteText(
            common::TextToTime(run.previous, locale) + common::TextToTime(legTime, locale), locale);
        eteMinutes = Columns(legTime, 4, 5);
    }
    // Each checkpoint's ETO becomes the start of the next leg.
    run.previous = eto;
    const std::string ete = eteMinutes + "   ";
    // The reset comes before the row is built, so the arrival row and the rows after it show a
    // blank altitude until a new remark.
    if (arrival) run.altitude = std::string(report::kAltitudeWidth, ' ');

    const Checkpoint point = ReadCheckpoint(line);
    report::PlannedRowFields row;
    row.name = point.name;
    row.vor = point.vor;
    row.ndb = point.ndb;
    row.heading = Columns(line, 74, 77);
    row.altitude = run.altitude;
    row.leg = leg;
    row.remaining = run.remaining;
    row.eteMinutes = eteMinutes;
    row.eto = eto;
    const std::string planned = report::PlannedRow(row);
    const std::string actual = report::ActualTimeRow(sep);

    // The planned total is a 16-bit figure: it wraps as it always has.
    run.totalMinutes =
        static_cast<std::int16_t>(run.totalMinutes + common::TextToInt(common::RemoveBlanks(ete)));

    // Notes are indexed from 1, and a checkpoint past note 100 still gets its rows.
    if (run.noteIndex <= kNoteCount)
        ClearanceNotes[run.noteIndex - 1] = common::RemoveBlanks(point.name);
    ++run.noteIndex;

    shown.push_back(planned);
    shown.push_back(actual);
}

void ReportPreparation::AppendTotals(common::Lines& shown, const common::Locale& locale,
                                     RunValues& run) {
    // In clock mode with an approach, the approach time becomes the arrival ETO minus the approach
    // line's time, cut to its first 5 characters.
    if (run.clockMode && run.approachDist > 0)
        run.approachTime = common::LongTimeText(
            common::TextToTime(run.previous, locale) - common::TextToTime(run.approachTime, locale),
            locale);
    run.approachTime = common::LeftCopy(run.approachTime, report::kTimeWidth);

    shown.push_back(report::DashLine());
    // The dash line is already on the page when a plan without "Total:" stops the run.
    if (!run.totalLine) throw common::RuntimeError("The flight plan has no \"Total:\" line");
    run.totalTime = WithSeparator(run.totalTime, locale.timeSeparator, *run.totalLine);
    shown.push_back(report::TotalsLine(run.totalDistance, run.totalTime, run.approachTime));
}

void ReportPreparation::AppendCoda(common::Lines& shown, const common::PilotSettings& settings) {
    // The text is stamped only once, like the head, so a change of settings is not picked up until
    // a restart.
    if (Coda.at(report::kCodaPreparedByLine) == report::kPreparedByLabel)
        Coda[report::kCodaPreparedByLine] += settings.ID + " " + settings.Number;
    shown.insert(shown.end(), Coda.begin(), Coda.end());
}

void ReportPreparation::AddDateAndClearance(const common::Lines& shown,
                                            const common::Locale& locale,
                                            const common::Date& today) {
    DateText = common::ShortDateText(today, locale);
    common::Lines lines = shown;
    common::LineAt(lines, report::kTestaDateLine) += DateText;

    // The chain grows as "->NAME" on the clearance line. Once a line holds 60 characters, a new
    // line is inserted below it, which moves every later line down. Empty notes from unused slots
    // are skipped.
    std::size_t chain = report::kTestaClearanceLine;
    for (const std::string& note : ClearanceNotes) {
        if (!(note > " ")) continue;
        if (common::LineAt(lines, chain).size() >= report::kClearanceWrap) {
            ++chain;
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(chain), " ");
        }
        lines[chain] += "->" + note;
    }
    // The page's own lines stay unchanged; only the copy in TempFile carries the date and chain.
    SaveWorkingFile(lines);
}

void ReportPreparation::AddAircraftAndTakeoffTime(const common::Lines& shown,
                                                  const std::string& takeoffTime,
                                                  const std::string& aircraft) {
    common::Lines lines = shown;
    // Every line with the aircraft marker gets the aircraft appended.
    for (std::string& line : lines)
        if (Contains(line, report::kAircraftMarker)) line += aircraft;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!Contains(lines[i], report::kTakeOffMarker)) continue;
        // The row 4 below each take-off marker keeps its first 18 characters, then takes the time
        // and "|", then resumes at column 25. A 5-character time such as "09:30" fills columns
        // 19-23 with "|" at 24, so the later separators stay in place.
        std::string& row = common::LineAt(lines, i + report::kDataRowBelowMarker);
        row = common::LeftCopy(row, report::kDataRowBeforeTime) + takeoffTime + "|" +
              ColumnsFrom(row, report::kDataRowWindColumn);
    }
    SaveWorkingFile(lines);
}

}  // namespace workbench
