#pragma once

#include <map>
#include <string>
#include <vector>

#include "LineFile.h"
#include "UpdateLogInput.h"

// A report prepared for LIRF -> ALPHA -> BRAVO -> LIRN (legs of 45, 30 and 60
// miles, planned 10:00 to 11:15) and the flight log the recorder wrote for it,
// with the page the merge works on.
namespace flight {

inline std::string Dashes(int n) {
    return std::string(static_cast<std::size_t>(n), '-');
}

// Line numbers in Report() of the parts the merge writes.
inline constexpr int kFirstRow = 11;
inline constexpr int kTotals = kFirstRow + 8;
inline constexpr int kTakeOffRow = kTotals + 10;
inline constexpr int kLandingRow = kTakeOffRow + 6;
inline constexpr int kFuelRate = kLandingRow + 6;

inline const std::string kActualRow =
    "        |      |      |    |      |      |        |--   |--:--|";

inline Lines Rows() {
    return {
        "LIRF    |      |      | 310|      |      |  -/0135|-    |10:00|",
        "ALPHA   |112.10|      | 045|5500  |      |045/0090|25   |10:25|",
        kActualRow,
        "BRAVO   |      |375.0 | 120|5500  |      |030/0060|20   |10:45|",
        kActualRow,
        "LIRN    |      |      | 200|      |      |060/0000|30   |11:15|",
        kActualRow,
    };
}

// A whole report around the given table rows: the head, the rows, the dash
// line, the totals and the tail with the estimated fuel figures.
inline Lines Report(const Lines& rows = Rows()) {
    const std::string dataRow =
        "    |           |      |      |            |        |      |     |";
    const std::string dataHeader =
        "RWY | Trans Lev | Time | Wind | Visibility | Clouds | Temp | QNH |";
    Lines r = {
        "VELMARA AIRLINES" + std::string(31, ' ') + "NAVIGATION LOG",
        Dashes(66),
        "Aircraft Ident : Cessna 172 Skyhawk  ",
        "Pilot          :Anna Rossi",
        "Date           :14/06/2004",
        Dashes(66),
        "Clearance:LIRF    ->ALPHA->BRAVO->LIRN",
        Dashes(68),
        "CHK-PNT | Frequency   | HDG| ALT  | Wind |Distance| ETE | ETO |NOTE",
        "or FIXES| VOR  | NDB  |    | (FL) |      |Leg/Rema| ATE | ATO |",
        Dashes(68),
    };
    r.insert(r.end(), rows.begin(), rows.end());
    const Lines tail = {
        Dashes(67),
        "TOTALS: DISTANCE =135 Miles   Time= 01:15 Approach Time =00:10",
        Dashes(67),
        "Alternat|      |      |    |      |      |        |     |     |      ",
        Dashes(67),
        "",
        Dashes(67),
        "TAKE-OFF DATA   ",
        Dashes(68),
        dataHeader,
        Dashes(68),
        "    |           | 10:00|      |            |        |      |     |",
        Dashes(66),
        "LANDING DATA" + std::string(32, ' '),
        Dashes(68),
        dataHeader,
        Dashes(68),
        dataRow,
        Dashes(68),
        "",
        Dashes(68),
        "FUEL CALCULATION AND FUEL REQUIRED",
        Dashes(68),
        "Fuel rate: 29 gal/h (Estimated)",
        "",
        "Subtotal to first landing - Minutes/Gallons(Liters):75/36(136)",
        "Subtotal to alternate - Minutes/Gallons(Liters)    :     /",
        "Reserve - Minutes/Gallons(Liters)                   :45/22(83)",
        "Taxy / Run-up - Gallons(Liters)                          :12(45)",
        "",
        "TOTAL                                                    :70(265)",
        Dashes(66),
        "Notes:",
        "",
        "",
        "",
        "",
        Dashes(66),
        "Prepared by:VMA123 42",
        Dashes(66),
    };
    r.insert(r.end(), tail.begin(), tail.end());
    return r;
}

// Take-off 10:00, ALPHA 10:25, BRAVO 10:45, landing 11:15; 60 gallons burnt.
inline Lines Log() {
    return {
        "10:0,310,3000,> 50,1013,270,15,12,480,Sct 3/8,045.0mi,1,1,LIRF---->ALPHA,0,0,0,0",
        "10:25,46,5500,12.5,1012,280,20,8,460,Few 2/8,030.0mi,2,2,ALPHA---->BRAVO,0,0,0,0",
        "10:45,121,5520,10,1011,290,22,6,440,Sct 4/8,060.0mi,3,3,BRAVO---->LIRN,0,0,0,0",
        "11:15,201,1200,8.25,1010,300,10,14,420,Brk 5/8,000.0mi,4,4,LIRN---->,0,0,0,0",
    };
}

// The text with some of its lines replaced.
inline Lines With(Lines text, const std::map<int, std::string>& changes) {
    for (const auto& [line, newText] : changes) text.at(static_cast<std::size_t>(line)) = newText;
    return text;
}

// The worked flight once merged: flown times on every row, the forecasts of
// BRAVO (30/45 of 25 minutes) and LIRN (60/30 of 20 minutes), 75 minutes flown
// and 60 gallons burnt.
inline Lines MergedReport() {
    return With(
        Report(),
        {
            {kFirstRow + 1, "ALPHA   |112.10|      | 045|5500  |   280|045/0090|00:25|10:25|"},
            {kFirstRow + 2, "        |      |      |    |      |      |        |00:25|10:25|"},
            {kFirstRow + 3, "BRAVO   |      |375.0 | 120|5520  |   290|030/0060|16   |10:41|"},
            {kFirstRow + 4, "        |      |      |    |      |      |        |00:20|10:45|"},
            {kFirstRow + 5, "LIRN    |      |      | 200|1200  |   300|060/0000|40   |11:25|"},
            {kFirstRow + 6, "        |      |      |    |      |      |        |00:30|11:15|"},
            {kTotals, "TOTALS: DISTANCE =135 Miles   Time=1:15"},
            {kTakeOffRow, "    |           | 10:00|270/15|> 50 mi     |Sct 3/8 |12    |1013 |"},
            {kLandingRow, "    |           | 11:15|300/10|8.25 mi     |Brk 5/8 |14    |1010 |"},
            {kFuelRate, "Fuel rate: 48 gal/h (Calculated by FS)"},
            {kFuelRate + 2, "Subtotal to first landing - Minutes/Gallons(Liters):75/60(227)"},
            {kFuelRate + 4, "Reserve - Minutes/Gallons(Liters)                   :45/36(136)"},
            {kFuelRate + 5, "Taxy / Run-up - Gallons(Liters)                          :12(45)"},
            {kFuelRate + 7, "TOTAL                                                    :108(409)"},
        });
}

// The editor page as the merge sees it.
class FakePage : public UpdateLogPage {
  public:
    explicit FakePage(Lines text = {}) : text(std::move(text)) {}
    Lines EditorLines() const override { return text; }
    void SetEditorLines(const Lines& lines) override {
        text = lines;
        ++textSets;
    }
    void SetCaption(const std::string& c) override { caption = c; }
    void SetBusyPointer(bool busy) override {
        busyDepth += busy ? 1 : -1;
        if (busy) ++busyTimes;
    }

    Lines text;
    std::string caption = "Report.log";
    int textSets = 0;
    int busyDepth = 0;
    int busyTimes = 0;
};

}  // namespace flight
