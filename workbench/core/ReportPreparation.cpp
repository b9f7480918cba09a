#include "ReportPreparation.h"

#include <optional>

#include "CpString.h"
#include "FuelBlock.h"
#include "Paths.h"
#include "RuntimeError.h"
#include "StringRoutines.h"
#include "TextConvert.h"

namespace {

// Characters first..last of a line, counted from 1; what exists of them when
// the line is shorter.
std::string Columns(const std::string& line, std::size_t first, std::size_t last) {
    if (first < 1 || first > line.size() || last < first) return {};
    return line.substr(first - 1, last - first + 1);
}

std::string ColumnsFrom(const std::string& line, std::size_t first) {
    return first > line.size() ? std::string() : line.substr(first - 1);
}

bool Contains(const std::string& line, const char* text) {
    return line.find(text) != std::string::npos;
}

std::string LinePlace(std::size_t index) {
    return "Line " + std::to_string(index + 1) + " of the flight plan";
}

// The planner writes its times with its own separator in the third
// character; a field too short to hold one cannot be a time, and guessing at
// it would put a wrong time into the report.
std::string WithSeparator(std::string time, char separator, std::size_t lineIndex) {
    if (time.size() < 3) throw RuntimeError(LinePlace(lineIndex) + " has no time in columns 88-92");
    time[2] = separator;
    return time;
}

// The gallons stand after the first "(" (or from the line's start) and before
// the marker.
std::string FuelText(const std::string& line, std::size_t marker) {
    const std::size_t open = line.find('(');
    const std::size_t start = open == std::string::npos ? 0 : open + 1;
    return marker > start ? line.substr(start, marker - start) : std::string();
}

// The altitude text after a climb or descent remark: 5 characters starting
// `offset` characters into the remark.
std::optional<std::string> AltitudeText(const std::string& line) {
    std::size_t at = line.find("Climb to");
    std::size_t offset = 9;
    if (at == std::string::npos) {
        at = line.find("Descend to");
        offset = 11;
    }
    if (at == std::string::npos) return std::nullopt;
    return PadRight(' ', Columns(line, at + offset + 1, at + offset + 5), 6);
}

bool IsRowLine(const std::string& line) {
    return line[0] >= '1' && line[0] <= '9';
}

// What a checkpoint row line names and tunes.
struct Checkpoint {
    std::string name;
    std::string vor = "      ";
    std::string ndb = "      ";
};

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
    c.name = PadRight(' ', c.name, 8);
    return c;
}

}  // namespace

ReportPreparation::ReportPreparation(Dialogs& dialogs, FileServices& files)
    : dialogs_(dialogs), files_(files) {}

void ReportPreparation::SaveWorkingFile(const Lines& lines) const {
    if (TempFile.empty()) throw errors::CannotCreateFile(TempFile);
    SaveLines(TempFile, lines);
}

bool ReportPreparation::Flightplanner(Lines& s, Lines& memo, const PilotSettings& settings,
                                      const Locale& locale, const Date& today) {
    const char sep = locale.timeSeparator;

    if (LeftCopy(s.empty() ? std::string() : s.front(), 13) != "Flightplanner") {
        dialogs_.ShowError(kNoFileMessage);
        return false;
    }
    TempFile = files_.NewTempFile();

    ClearanceNotes.fill({});
    std::int32_t approachDist = 0;
    std::string approachTime = std::string("00") + sep + "00";
    std::int16_t totalMinutes = 0;

    s.clear();

    std::size_t hash = 0;
    for (std::size_t i = 0; i < memo.size(); ++i)
        if (Contains(memo[i], "#")) {
            hash = i;
            break;
        }

    const std::string departLine = LineAt(memo, hash + 2);
    DepartureIdent = Columns(departLine, 19, 26);
    const std::string distanceLine = LineAt(memo, hash + 3);
    const std::string firstTime = Columns(distanceLine, 88, 92);

    std::string aircraft;
    std::string arriveTime;
    std::string fuelText;
    for (std::size_t i = 7; i < memo.size(); ++i) {
        const std::string& line = memo[i];
        if (Contains(line, "Aircraft:")) aircraft = Columns(line, 15, 34);
        if (Contains(line, "--> Approach")) {
            approachDist = TextToInt(Columns(line, 80, 82));
            approachTime = WithSeparator(Columns(line, 88, 92), sep, i);
        }
        if (Contains(line, "Arrive:")) arriveTime = Columns(line, 88, 92);
        if (const std::size_t at = line.find("gallons fuel required"); at != std::string::npos)
            fuelText = RemoveBlanks(FuelText(line, at));
    }

    const std::int32_t fuelRequired = TextToInt(fuelText);

    if (Testa.at(report::kTestaPilotLine) == report::kPilotLabel)
        Testa[report::kTestaPilotLine] += settings.PilotName;
    s.insert(s.end(), Testa.begin(), Testa.end());

    const std::int32_t totalDistance = TextToInt(Columns(distanceLine, 79, 82));
    std::int32_t remaining = totalDistance;
    const std::string departTime = Columns(departLine, 88, 89) + sep + Columns(departLine, 91, 92);
    std::string previous = departTime;
    const bool clockMode = firstTime == arriveTime;

    std::string altitude(6, ' ');
    std::string totalTime;
    std::optional<std::size_t> totalLine;
    int noteIndex = 1;
    for (std::size_t i = hash + 2; i < memo.size(); ++i) {
        const std::string& line = memo[i];
        if (line.empty()) continue;
        if (IsRowLine(line)) {
            const std::string kind = Columns(line, 5, 10);
            if (kind == "Depart") {
                s.push_back(report::DepartRow(Columns(line, 15, 22), Columns(line, 74, 77),
                                              altitude, remaining, previous));
            } else {
                std::int32_t leg = TextToInt(Columns(line, 80, 82));
                if (kind == "Arrive") leg += approachDist;
                remaining -= leg;

                std::string eto;
                std::string eteMinutes;
                if (clockMode) {
                    eto = WithSeparator(Columns(line, 88, 92), sep, i);
                    // A checkpoint earlier than the one before is past midnight.
                    double sinceLast = TextToTime(eto, locale) - TextToTime(previous, locale);
                    if (sinceLast < 0) sinceLast += 1.0;
                    eteMinutes = Columns(HourMinuteText(sinceLast, locale), 4, 5);
                } else {
                    const std::string legTime = WithSeparator(Columns(line, 88, 92), sep, i);
                    eto = HourMinuteText(TextToTime(previous, locale) + TextToTime(legTime, locale),
                                         locale);
                    eteMinutes = Columns(legTime, 4, 5);
                }
                previous = eto;
                const std::string ete = eteMinutes + "   ";
                if (kind == "Arrive") altitude = std::string(6, ' ');

                const Checkpoint point = ReadCheckpoint(line);
                report::PlannedRowFields row;
                row.name = point.name;
                row.vor = point.vor;
                row.ndb = point.ndb;
                row.heading = Columns(line, 74, 77);
                row.altitude = altitude;
                row.leg = leg;
                row.remaining = remaining;
                row.eteMinutes = eteMinutes;
                row.eto = eto;
                const std::string planned = report::PlannedRow(row);
                const std::string actual = report::ActualTimeRow(sep);

                // The planned total is a 16-bit figure: it wraps as it always has.
                totalMinutes =
                    static_cast<std::int16_t>(totalMinutes + TextToInt(RemoveBlanks(ete)));

                if (noteIndex <= kNoteCount)
                    ClearanceNotes[noteIndex - 1] = RemoveBlanks(point.name);
                ++noteIndex;

                s.push_back(planned);
                s.push_back(actual);
            }
        }
        if (auto newAltitude = AltitudeText(line)) altitude = *newAltitude;
        if (Contains(line, "Total:")) {
            totalTime = Columns(line, 88, 92);
            totalLine = i;
        }
    }

    if (clockMode && approachDist > 0)
        approachTime =
            LongTimeText(TextToTime(previous, locale) - TextToTime(approachTime, locale), locale);
    approachTime = LeftCopy(approachTime, 5);

    s.push_back(report::DashLine());
    if (!totalLine) throw RuntimeError("The flight plan has no \"Total:\" line");
    totalTime = WithSeparator(totalTime, sep, *totalLine);
    s.push_back(report::TotalsLine(totalDistance, totalTime, approachTime));

    LineAt(s, report::kTestaClearanceLine) += DepartureIdent;

    AddDateAndClearance(s, locale, today);
    s.clear();
    s = LoadLines(TempFile);

    if (Coda.at(report::kCodaPreparedByLine) == report::kPreparedByLabel)
        Coda[report::kCodaPreparedByLine] += settings.ID + " " + settings.Number;
    s.insert(s.end(), Coda.begin(), Coda.end());

    AddAircraftAndTakeoffTime(s, departTime, aircraft);
    s.clear();
    s = LoadLines(TempFile);

    WriteEstimatedFuelBlock(TempFile, totalMinutes, fuelRequired);
    s = LoadLines(TempFile);

    SaveLines(JoinPath(settings.FlightDir, kReportFileName), s);

    memo = s;
    return true;
}

void ReportPreparation::AddDateAndClearance(const Lines& memo, const Locale& locale,
                                            const Date& today) {
    DateText = ShortDateText(today, locale);
    Lines lines = memo;
    LineAt(lines, report::kTestaDateLine) += DateText;

    std::size_t chain = report::kTestaClearanceLine;
    for (const std::string& note : ClearanceNotes) {
        if (!(note > " ")) continue;
        if (LineAt(lines, chain).size() >= 60) {
            ++chain;
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(chain), " ");
        }
        lines[chain] += "->" + note;
    }
    SaveWorkingFile(lines);
}

void ReportPreparation::AddAircraftAndTakeoffTime(const Lines& memo, const std::string& takeoffTime,
                                                  const std::string& aircraft) {
    Lines lines = memo;
    for (std::string& line : lines)
        if (Contains(line, report::kAircraftMarker)) line += aircraft;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!Contains(lines[i], report::kTakeOffMarker)) continue;
        std::string& row = LineAt(lines, i + 4);
        row = LeftCopy(row, 18) + takeoffTime + "|" + ColumnsFrom(row, 25);
    }
    SaveWorkingFile(lines);
}
