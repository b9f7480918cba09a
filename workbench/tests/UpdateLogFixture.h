#pragma once

#include <map>
#include <string>
#include <vector>

#include "common/core/LineFile.h"
#include "common/tests/Fixtures.h"
#include "workbench/core/NavigationLogReport.h"
#include "workbench/core/UpdateLogInput.h"

namespace workbench {

// A report prepared for LIRF -> ALPHA -> BRAVO -> LIRN (legs of 45, 30 and 60
// miles, planned 10:00 to 11:15) and the flight log the recorder wrote for it,
// with the page the merge works on.
namespace flight {

inline std::string Dashes(int n) {
    return std::string(static_cast<std::size_t>(n), '-');
}

// The Depart row and three checkpoints, each planned row with its actual-time row.
inline constexpr int kRowCount = 7;

// Line numbers in Report() of the parts the merge writes; the take-off marker
// stands 6 lines below the totals.
inline constexpr int kFirstRow = 11;
inline constexpr int kTotals = kFirstRow + kRowCount - 1 + report::kTotalsBelowLastRow;
inline constexpr int kTakeOffRow = kTotals + 6 + report::kDataRowBelowMarker;
inline constexpr int kLandingRow = kTakeOffRow + 6;
inline constexpr int kFuelRate = kLandingRow + 6;

// The report as prepared, kept with the other reports in the fixtures. It is
// read on first use, inside a test, so a missing file fails that test with
// the file's name instead of stopping the suite before it starts.
inline const common::Lines& PreparedReport() {
    static const common::Lines report =
        common::LoadLines(common::FixturePath("update-log-report.log"));
    return report;
}

inline common::Lines Rows() {
    const common::Lines& r = PreparedReport();
    return common::Lines(r.begin() + kFirstRow, r.begin() + kFirstRow + kRowCount);
}

// The actual-time row as prepared, for tables of other shapes.
inline const std::string& ActualRow() {
    return PreparedReport().at(kFirstRow + 2);
}

// A whole report around the given table rows: the head, the rows, the dash
// line, the totals and the tail with the estimated fuel figures.
inline common::Lines Report(const common::Lines& rows = Rows()) {
    const common::Lines& prepared = PreparedReport();
    common::Lines r(prepared.begin(), prepared.begin() + kFirstRow);
    r.insert(r.end(), rows.begin(), rows.end());
    r.insert(r.end(), prepared.begin() + kFirstRow + kRowCount, prepared.end());
    return r;
}

// Take-off 10:00, ALPHA 10:25, BRAVO 10:45, landing 11:15; 60 gallons burnt.
inline common::Lines Log() {
    return {
        "10:0,310,3000,> 50,1013,270,15,12,480,Sct 3/8,045.0mi,1,1,LIRF---->ALPHA,0,0,0,0",
        "10:25,46,5500,12.5,1012,280,20,8,460,Few 2/8,030.0mi,2,2,ALPHA---->BRAVO,0,0,0,0",
        "10:45,121,5520,10,1011,290,22,6,440,Sct 4/8,060.0mi,3,3,BRAVO---->LIRN,0,0,0,0",
        "11:15,201,1200,8.25,1010,300,10,14,420,Brk 5/8,000.0mi,4,4,LIRN---->,0,0,0,0",
    };
}

// The text with some of its lines replaced.
inline common::Lines With(common::Lines text, const std::map<int, std::string>& changes) {
    for (const auto& [line, newText] : changes) text.at(static_cast<std::size_t>(line)) = newText;
    return text;
}

// The worked flight once merged: flown times on every row, the forecasts of
// BRAVO (30/45 of 25 minutes) and LIRN (60/30 of 20 minutes), 75 minutes flown
// and 60 gallons burnt.
inline common::Lines MergedReport() {
    return common::LoadLines(common::FixturePath("update-log-merged.log"));
}

// The editor page as the merge sees it.
class FakePage : public UpdateLogPage {
  public:
    explicit FakePage(common::Lines text = {}) : text(std::move(text)) {}
    common::Lines EditorLines() const override { return text; }
    void SetEditorLines(const common::Lines& lines) override {
        text = lines;
        ++textSets;
    }
    void SetCaption(const std::string& c) override { caption = c; }
    void SetBusyPointer(bool busy) override {
        busyDepth += busy ? 1 : -1;
        if (busy) ++busyTimes;
    }

    common::Lines text;
    std::string caption = "Report.log";
    int textSets = 0;
    int busyDepth = 0;
    int busyTimes = 0;
};

}  // namespace flight

}  // namespace workbench
