/*
 * Builds the text of the navigation log page. The head and tail templates are returned as fresh
 * line lists, so a caller can stamp its own copies, and the table rows are assembled from
 * fixed-width fields. Row joins the fields with "|", while Dashes and Blanks supply the rules and
 * the empty fields. The line positions of the templates must agree with the kTesta/kCoda indices
 * and marker offsets in the header.
 */
#include "workbench/core/NavigationLogReport.h"

#include <initializer_list>

#include "common/core/TextHelpers.h"

namespace workbench {

namespace report {

namespace {

std::string Dashes(int n) {
    return common::RepeatChar('-', n);
}
std::string Blanks(int n) {
    return common::RepeatChar(' ', n);
}

// Each field followed by its separator, so a row ends with "|".
std::string Row(std::initializer_list<std::string> fields) {
    std::string row;
    for (const auto& f : fields) {
        row += f;
        row += '|';
    }
    return row;
}

// Numbers are zero-filled on the left to the width and never cut, so 42 at width 4 should read
// "0042", and a longer number pushes the later separators right.
std::string ZeroFilled(std::int32_t n, int width) {
    return common::PadLeft('0', common::IntToText(n), width);
}

const char* const kDataHeader =
    "RWY | Trans Lev | Time | Wind | Visibility | Clouds | Temp | QNH |";
// The separators stand in the same columns as kDataHeader. Preparation writes the take-off time
// into this row after its first 18 characters.
const char* const kBlankDataRow =
    "    |           |      |      |            |        |      |     |";

}  // namespace

// Index 2 holds the aircraft marker, 3 the pilot label, 4 the date label and 6 the clearance
// label, as the kTesta indices expect. The "CHK-PNT" line is index 8, so the first table row
// appended after these 11 lines sits 3 below it.
common::Lines Testa() {
    return {
        "VELMARA AIRLINES" + Blanks(31) + "NAVIGATION LOG",
        Dashes(66),
        kAircraftMarker + std::string(" "),
        kPilotLabel,
        "Date           :",
        Dashes(66),
        "Clearance:",
        Dashes(68),
        "CHK-PNT | Frequency   | HDG| ALT  | Wind |Distance| ETE | ETO |NOTE",
        "or FIXES| VOR  | NDB  |    | (FL) |      |Leg/Rema| ATE | ATO |",
        Dashes(68),
    };
}

// Of the 38 lines, index 36 is "Prepared by:". The take-off marker is at 5 with its data row at 9,
// and the landing marker is at 11 with its data row at 15, both 4 below as kDataRowBelowMarker
// says. "Alternat" fills the 8-character name field.
common::Lines Coda() {
    return {
        Dashes(67),
        Row({"Alternat", Blanks(6), Blanks(6), Blanks(4), Blanks(6), Blanks(6), Blanks(8),
             Blanks(5), Blanks(5)}) +
            Blanks(6),
        Dashes(67),
        "",
        Dashes(67),
        kTakeOffMarker + Blanks(3),
        Dashes(68),
        kDataHeader,
        Dashes(68),
        kBlankDataRow,
        Dashes(66),
        kLandingMarker + Blanks(32),
        Dashes(68),
        kDataHeader,
        Dashes(68),
        kBlankDataRow,
        Dashes(68),
        "",
        Dashes(68),
        "FUEL CALCULATION AND FUEL REQUIRED",
        Dashes(68),
        "Fuel rate:" + Blanks(21),
        "",
        "Subtotal to first landing - Minutes/Gallons(Liters):     /       l",
        "Subtotal to alternate - Minutes/Gallons(Liters)    :     /",
        "Reserve - Minutes/Gallons(Lites)                   :     /       l",
        "Taxy / Run-up - Gallons(Liters)                          :  ",
        "",
        "TOTAL                                                    :       l",
        Dashes(66),
        "Notes:",
        "",
        "",
        "",
        "",
        Dashes(66),
        kPreparedByLabel,
        Dashes(66),
    };
}

// The dash line stands between the last row and the totals line, which is why the totals lie 2
// below the last row.
std::string DashLine() {
    return Dashes(67);
}

// The distance field "  -/" plus 4 digits and the ETE field "-" plus 4 blanks keep the 8- and
// 5-character widths of a planned row. The frequency and wind fields are left blank.
std::string DepartRow(const std::string& name, const std::string& heading,
                      const std::string& altitude, std::int32_t remaining,
                      const std::string& departTime) {
    return Row({name, Blanks(6), Blanks(6), heading, altitude, Blanks(6),
                "  -/" + ZeroFilled(remaining, kRemainingDigits), "-" + Blanks(4), departTime});
}

// The distance reads leg/remaining, so leg 12 with 345 remaining gives "012/0345". The ETE is two
// minute digits plus 3 blanks. With a 4-character heading, the separators fall at columns 28 and
// 51 and the row is 63 characters long.
std::string PlannedRow(const PlannedRowFields& r) {
    return Row({common::PadRight(' ', r.name, kNameWidth), r.vor, r.ndb, r.heading, r.altitude,
                Blanks(6),
                ZeroFilled(r.leg, kLegDigits) + "/" + ZeroFilled(r.remaining, kRemainingDigits),
                r.eteMinutes + Blanks(3), r.eto});
}

// All fields stay blank except ATE "--   " and ATO "--", separator, "--". The widths match a
// planned row, so flown values line up under it.
std::string ActualTimeRow(char timeSeparator) {
    return Row({Blanks(8), Blanks(6), Blanks(6), Blanks(4), Blanks(6), Blanks(6), Blanks(8),
                "--" + Blanks(3), std::string("--") + timeSeparator + "--"});
}

// The line begins with the "TOTALS:" marker that readers look for. The distance is written
// unpadded.
std::string TotalsLine(std::int32_t totalDistance, const std::string& totalTime,
                       const std::string& approachTime) {
    return "TOTALS: DISTANCE =" + common::IntToText(totalDistance) + " Miles   Time= " + totalTime +
           " Approach Time =" + approachTime;
}

}  // namespace report

}  // namespace workbench
