/*
 * Tests how ReportPreparation::Flightplanner turns a flight planner export into a navigation log
 * report. Each test builds a PrepareBench, loads an export into the page's shown and working
 * texts, and presses Prepare Log. The test then checks the result: the report against fixture
 * files, the layout markers, the row table cut out by RowTable, the clearance chain, the disk
 * syncs, and the error each bad export throws. It also checks how far the shown text got before
 * the error, and that an earlier Report.log survives a failed run.
 */
#include "workbench/core/ReportPreparation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "common/core/RuntimeError.h"
#include "common/core/TextHelpers.h"
#include "common/tests/Fixtures.h"
#include "common/tests/InjectedFileCalls.h"
#include "common/tests/ScratchFolder.h"
#include "workbench/core/NavigationLogReport.h"
#include "workbench/tests/FakeServices.h"
#include "workbench/tests/PlannerExport.h"

namespace workbench {

namespace pe = planner_export;
using testing::StrEq;
using testing::ThrowsMessage;

namespace {

// Counts the lines that contain text anywhere, so a result of 1 means a marker appears exactly
// once in the report.
std::size_t CountContaining(const common::Lines& lines, const std::string& text) {
    return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [&](const auto& l) {
        return l.find(text) != std::string::npos;
    }));
}

// Returns the index of the first line that contains text, or lines.size() when no line does;
// callers index with the result directly, so they rely on the marker being present.
std::size_t IndexOf(const common::Lines& lines, const std::string& text) {
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find(text) != std::string::npos) return i;
    return lines.size();
}

// The row table: from three lines below "CHK-PNT" to two above "TOTALS:".
common::Lines RowTable(const common::Lines& report) {
    // Both markers are searched from the top, so RowTable takes the first CHK-PNT and the first
    // TOTALS: line.
    const std::size_t head = IndexOf(report, "CHK-PNT");
    const std::size_t totals = IndexOf(report, "TOTALS:");
    // The end iterator is one past the last row, hence the +1 after stepping back
    // kTotalsBelowLastRow lines from the totals.
    return common::Lines(
        report.begin() + static_cast<std::ptrdiff_t>(head + report::kFirstRowBelowCheckpoint),
        report.begin() + static_cast<std::ptrdiff_t>(totals - report::kTotalsBelowLastRow + 1));
}

// One page's preparation with its pilot, folders and dialogs; a table row
// makes its own, so what one row leaves behind cannot reach the next.
struct PrepareBench {
    // Members are initialised in declaration order, so folder must come before files and settings,
    // whose initialisers call folder.File.
    common::ScratchFolder folder;
    FakeDialogs dialogs;
    // The fake's temporary files go inside the scratch folder, which is removed together with
    // everything the run leaves there.
    FakeFiles files{folder.File("temp")};
    // ID and Number end up in the "Prepared by:" line as "VLM123 0042", as
    // TemplatesKeepTheFirstRunsPilot checks.
    common::PilotSettings settings{"Anna Rossi", "VLM123", "0042", folder.File("flight"), ""};
    common::Locale locale;
    // A fixed day makes the date text predictable: "09/03/2024" with the default locale, or
    // "2024-03-09" with a yyyy-MM-dd format.
    common::Date today{2024, 3, 9};
    // Declared after dialogs and files, so both are constructed before they are handed to the
    // preparation.
    ReportPreparation prep{dialogs, files};
    // shown is the text the page displays and working is its second copy; a successful run
    // replaces both with the report.
    common::Lines shown;
    common::Lines working;

    // The report is written into FlightDir, so the folder must exist before any run; one failure
    // case points it at a missing subfolder on purpose.
    PrepareBench() { std::filesystem::create_directories(settings.FlightDir); }

    // Built with the platform separator, so the same path works on every platform the tests run
    // on.
    std::string ReportPath() const {
        return settings.FlightDir + common::kPathSeparator + "Report.log";
    }

    // Loads the export into both texts, as the page's file dialog does.
    void Load(const common::Lines& exportLines) { shown = working = exportLines; }

    // Returns Flightplanner's result, which is false when the page holds no export.
    bool PressPrepareLog() { return prep.Flightplanner(shown, working, settings, locale, today); }

    // EXPECT_TRUE records a failed run without stopping, so callers still get whatever shown
    // holds.
    common::Lines Prepare(const common::Lines& exportLines) {
        Load(exportLines);
        EXPECT_TRUE(PressPrepareLog());
        return shown;
    }
};

// Tests that need a clean bench for each loop pass build their own local PrepareBench; the
// inherited one serves single-run tests.
class PrepareLog : public ::testing::Test, protected PrepareBench {};

}  // namespace

// A successful run must agree in four places: the written Report.log matches the fixture byte for
// byte, and the temp file, the shown text and the working text all equal it.
TEST_F(PrepareLog, FixtureExportsBecomeTheirReports) {
    // Runs both export modes; each mode has its own plan and expected report fixtures.
    for (const char* mode : {"clock-time", "elapsed-time"}) {
        SCOPED_TRACE(mode);
        PrepareBench b;
        const common::Lines report =
            b.Prepare(common::LoadLines(common::FixturePath(std::string(mode) + "-plan.txt")));
        const std::string written = common::ReadFileBytes(b.ReportPath());
        EXPECT_EQ(written,
                  common::ReadFileBytes(common::FixturePath(std::string(mode) + "-report.log")));
        EXPECT_EQ(common::ReadFileBytes(b.prep.TempFile), written);
        EXPECT_EQ(common::JoinLines(report), written);
        EXPECT_EQ(b.working, report);
        EXPECT_TRUE(b.dialogs.errors.empty());
    }
}

// The working file is scratch that the run reads back at once: of the four
// files written, only the report waits for the disk.
TEST_F(PrepareLog, OnlyTheReportWaitsForTheDisk) {
    // Records the file calls made while it is alive, so only the calls from this Prepare are seen.
    common::InjectedFileCalls calls;
    Prepare(pe::Plan(3, true));
    std::vector<std::string> waits;
    // rfind with a start position of 0 tests for a prefix, which keeps only the sync calls.
    std::copy_if(calls.calls.begin(), calls.calls.end(), std::back_inserter(waits),
                 [](const std::string& call) { return call.rfind("sync", 0) == 0; });
    // Two syncs in this order: the report's temporary copy, then the flight folder that holds it.
    EXPECT_EQ(waits, (std::vector<std::string>{"sync Report.log.~tmp",
                                               "sync folder " + settings.FlightDir}));
}

TEST_F(PrepareLog, PreparedReportKeepsTheLayout) {
    // Pilot, aircraft and day are those of the fixture reports.
    const common::Lines golden = common::LoadLines(common::FixturePath("clock-time-report.log"));
    for (bool clock : {true, false}) {
        SCOPED_TRACE(clock ? "clock time" : "elapsed time");
        PrepareBench b;
        const common::Lines report = b.Prepare(pe::Plan(7, clock));

        EXPECT_EQ(CountContaining(report, "CHK-PNT"), 1u);
        for (const char* marker : {"TOTALS:", "TAKE-OFF DATA", "LANDING DATA",
                                   "Fuel rate:", "Aircraft Ident :", "Prepared by:"})
            EXPECT_EQ(CountContaining(report, marker), 1u) << marker;

        const common::Lines table = RowTable(report);
        // The departure row plus two rows for each of the 7 checkpoints gives 15 rows.
        ASSERT_EQ(table.size(), 1u + 2 * 7);
        EXPECT_EQ(table[0].substr(0, 9), "Apt LIML|");
        // Each table row is padded to the same fixed width.
        for (const auto& row : table) EXPECT_EQ(row.size(), std::size_t{report::kRowLength}) << row;
        const std::size_t totals = IndexOf(report, "TOTALS:");
        // The dash line sits directly above the totals, and the tail below them is a fixed 38
        // lines.
        EXPECT_EQ(report[totals - 1], std::string(67, '-'));
        EXPECT_EQ(report.size() - totals - 1, 38u);

        const std::size_t takeOff = IndexOf(report, "TAKE-OFF DATA");
        EXPECT_EQ(common::GetField(report[takeOff + report::kDataRowBelowMarker], 3, '|'),
                  " 08:00");
        EXPECT_EQ(report[IndexOf(report, "Fuel rate:")], "Fuel rate: 24 gal/h (Estimated)");
        EXPECT_EQ(report[IndexOf(report, "Prepared by:")], golden[IndexOf(golden, "Prepared by:")]);
        for (std::size_t line : {2, 3, 4}) EXPECT_EQ(report[line], golden[line]) << line;
        EXPECT_EQ(b.prep.DateText, "09/03/2024");
        // The departure ident is padded to eight characters, which is why the clearance line reads
        // "LIML    ->".
        EXPECT_EQ(b.prep.DepartureIdent, "LIML    ");
    }
}

// Each case is an export and what its report must show.
TEST_F(PrepareLog, ExportEdgeCases) {
    // check receives both the report and the preparation, so a case can also inspect state such as
    // ClearanceNotes.
    struct Case {
        const char* what;
        common::Lines exportLines;
        std::function<void(const common::Lines& report, const ReportPreparation& prep)> check;
    };
    // Wraps a body in the common head and appends the Total: marker and the fuel line; the total
    // defaults to 01:00.
    auto plan = [](std::initializer_list<std::string> body, const std::string& total = "01:00") {
        common::Lines lines = pe::Head();
        lines.insert(lines.end(), body.begin(), body.end());
        lines.push_back(pe::Marker("Total:", "", total));
        lines.push_back(pe::Fuel("60"));
        return lines;
    };
    const Case cases[] = {
        {"departure and arrival alone",
         plan({pe::Depart("10:35"), pe::Distance(" 20", "10:55"),
               pe::Row("Arrive", "LSZA", "20", "10:55"), pe::Marker("Arrive:", "", "10:55")}),
         [](const common::Lines& r, const ReportPreparation&) {
             const common::Lines table = RowTable(r);
             ASSERT_EQ(table.size(), 3u);
             // The arrival's planned row: its distance field shows the leg over the remaining
             // miles, 020/0000, and its ETO is 10:55.
             EXPECT_EQ(table[1], "LSZA    |      |      | 090|      |      |020/0000|20   |10:55|");
             EXPECT_EQ(r[6], "Clearance:LIML    ->LSZA");
         }},
        {"no # line: departure and distance are lines 2 and 3, rows from line 2",
         common::Lines{"Flightplanner export", "no heading here", pe::Depart("09:00"),
                       pe::Distance("  30", "00:00"), pe::Row("Enrte", "ALPHA", "10", "00:10"),
                       pe::Row("Arrive", "OMEGA", "20", "00:20"),
                       pe::Marker("Arrive:", "", "09:30"), pe::Marker("Total:", "", "00:30"),
                       pe::Fuel("15")},
         [](const common::Lines& r, const ReportPreparation&) {
             const common::Lines table = RowTable(r);
             ASSERT_EQ(table.size(), 5u);
             // ETOs add the legs to the 09:00 departure: 09:00 + 10 gives 09:10, and + 20 more
             // gives 09:30.
             EXPECT_EQ(common::GetField(table[1], 9, '|'), "09:10");
             EXPECT_EQ(common::GetField(table[3], 9, '|'), "09:30");
             EXPECT_EQ(common::GetField(table[3], 7, '|'), "020/0000");
         }},
        {"VOR, NDB of nine characters, coordinates and a name",
         plan({pe::Depart("10:00"), pe::Distance(" 40", "00:00"),
               pe::At({{1, "2"},
                       {5, "Enrte"},
                       {15, "VOR : [SRN] Saronno"},
                       {65, "113.70"},
                       {74, " 322"},
                       {80, " 10"},
                       {88, "00:10"}}),
               pe::At({{1, "3"},
                       {5, "Enrte"},
                       {15, "NDB : [LUMEZZANE] x"},
                       {66, "357.50"},
                       {74, " 048"},
                       {80, " 10"},
                       {88, "00:10"}}),
               pe::At({{1, "4"},
                       {5, "Enrte"},
                       {15,
                        "045\xB0"
                        "30'N"},
                       {59, "N4530E09"},
                       {74, " 351"},
                       {80, " 10"},
                       {88, "00:10"}}),
               pe::Row("Arrive", "LSZA    Lugano", "10", "00:10"),
               pe::Marker("Arrive:", "", "10:40")}),
         [](const common::Lines& r, const ReportPreparation& p) {
             const common::Lines table = RowTable(r);
             // A VOR's ident comes from the brackets and its frequency fills the second field. The
             // NDB frequency fills the third field. Remaining miles fall 40 → 30 → 20 → 10 as each
             // 10-mile leg is flown.
             EXPECT_EQ(table[1], "SRN     |113.70|      | 322|      |      |010/0030|10   |10:10|");
             EXPECT_EQ(table[3],
                       "LUMEZZANE|      |357.50| 048|      |      |010/0020|10   |10:20|");
             EXPECT_EQ(table[5], "N4530E09|      |      | 351|      |      |010/0010|10   |10:30|");
             EXPECT_EQ(table[7].substr(0, 9), "LSZA    |");
             EXPECT_EQ(r[6], "Clearance:LIML    ->SRN->LUMEZZANE->N4530E09->LSZA");
             // Notes follow route order from index 0, so the NDB is at index 1 and the slot after
             // the four route points stays empty.
             EXPECT_EQ(p.ClearanceNotes[1], "LUMEZZANE");
             EXPECT_EQ(p.ClearanceNotes[4], "");
         }},
        {"clock time: 10:35 then 10:47 gives ETE 12 and ETO 10:47",
         plan({pe::Depart("10:35"), pe::Distance(" 20", "10:47"),
               pe::Row("Arrive", "LSZA", "20", "10:47"), pe::Marker("Arrive:", "", "10:47")}),
         [](const common::Lines& r, const ReportPreparation&) {
             // Clock times give the ETE as a difference: 10:47 − 10:35 = 12 minutes, with the ETO
             // taken as is.
             EXPECT_EQ(common::GetField(RowTable(r)[1], 8, '|') + "|" +
                           common::GetField(RowTable(r)[1], 9, '|'),
                       "12|10:47");
             // The figure before the slash is the sum of the leg minutes and the figure after it
             // is the fuel from the fuel line.
             EXPECT_EQ(r[IndexOf(r, "Fuel rate:") + 2].substr(52), "12/60(227)");
         }},
        {"elapsed time: leg 00:12 after 10:35 gives the same; a leg of 1 h 05 counts 5",
         plan({pe::Depart("10:35"), pe::Distance(" 20", "00:00"),
               pe::Row("Enrte", "ALPHA", "10", "00.12"), pe::Row("Arrive", "LSZA", "10", "01.05"),
               pe::Marker("Arrive:", "", "11:52")}),
         [](const common::Lines& r, const ReportPreparation&) {
             const common::Lines table = RowTable(r);
             // An elapsed leg of 00.12 after 10:35 gives ETE 12 and ETO 10:47. The 01.05 leg shows
             // only 05 as its ETE, yet its ETO adds all 65 minutes: 10:47 + 65 = 11:52.
             EXPECT_EQ(table[1].substr(51), "12   |10:47|");
             EXPECT_EQ(table[3].substr(51), "05   |11:52|");
             // The fuel figure sums the shown minutes, 12 + 5 = 17, not the 77 minutes flown.
             EXPECT_EQ(r[IndexOf(r, "Fuel rate:") + 2].substr(52), "17/60(227)");
         }},
        {"a total distance of four digits",
         plan({pe::Depart("08:00"), pe::Distance("1234", "10:30"),
               pe::Row("Enrte", "ALPHA", "617", "09:15"), pe::Row("Arrive", "LSZA", "617", "10:30"),
               pe::Marker("Arrive:", "", "10:30")},
              "02:30"),
         [](const common::Lines& r, const ReportPreparation&) {
             const common::Lines table = RowTable(r);
             // The departure row has no leg, so it shows a dash before the four-digit total.
             EXPECT_EQ(common::GetField(table[0], 7, '|'), "  -/1234");
             // Remaining distance after the first leg: 1234 − 617 = 617, zero-padded to four
             // digits.
             EXPECT_EQ(common::GetField(table[1], 7, '|'), "617/0617");
             EXPECT_EQ(common::GetField(table[3], 7, '|'), "617/0000");
             EXPECT_EQ(r[IndexOf(r, "TOTALS:")],
                       "TOTALS: DISTANCE =1234 Miles   Time= 02:30 Approach Time =00:00");
         }},
        {"clock time past midnight",
         plan({pe::Depart("23:50"), pe::Distance(" 20", "00:10"),
               pe::Row("Arrive", "LSZA", "20", "00:10"), pe::Marker("Arrive:", "", "00:10")}),
         [](const common::Lines& r, const ReportPreparation&) {
             // Clock time wraps at midnight: 23:50 to 00:10 is 20 minutes.
             EXPECT_EQ(RowTable(r)[1].substr(51), "20   |00:10|");
         }},
        {"altitudes: a row's own remark applies from the next row; the arrival is blank",
         plan({pe::Depart("10:00"), pe::Distance(" 40", "00:00"),
               pe::Row("Enrte", "ALPHA", "10", "00:10") + " Climb to 7500 ft",
               pe::Marker("Climb to 5500 ft"),
               pe::Row("Enrte", "BRAVO", "10", "00:10") + " Climb to 7500 ft",
               pe::Row("Arrive", "LSZA", "10", "00:10"), pe::Row("Enrte", "AFTER", "10", "00:10"),
               pe::Marker("Descend to 2000 ft"), pe::Row("Enrte", "LAST", "0", "00:10"),
               pe::Marker("Arrive:", "", "10:40")}),
         [](const common::Lines& r, const ReportPreparation&) {
             const common::Lines table = RowTable(r);
             // ALPHA's own "Climb to 7500" is not shown on ALPHA. The 5500 marker after ALPHA
             // shows on BRAVO. BRAVO's remark would fall on the arrival, which is blank, and
             // AFTER, past the arrival, is blank as well.
             EXPECT_EQ(common::GetField(table[1], 5, '|'), "");
             EXPECT_EQ(common::GetField(table[3], 5, '|'), "5500");
             EXPECT_EQ(common::GetField(table[5], 5, '|'), "");
             EXPECT_EQ(common::GetField(table[7], 5, '|'), "");
             // LAST takes 2000 from the Descend marker before it; the field is read by position,
             // trailing spaces included.
             EXPECT_EQ(table[9].substr(28, 7), "2000  |");
         }},
        // The last time over (10:28) differs from the arrival line's (10:30),
        // so that the approach time shows which of the two it is taken from.
        {"approach: added to the arrival's leg, clock-time approach time from the last time over",
         plan({pe::Depart("10:00"), pe::Distance(" 30", "10:30"),
               pe::Row("Arrive", "LSZA", "22", "10:28"), pe::Marker("--> Approach", "  8", "10-22"),
               pe::Marker("Arrive:", "", "10:30")}),
         [](const common::Lines& r, const ReportPreparation&) {
             // The 8 approach miles are added to the arrival's 22-mile leg, giving 030, and 0
             // miles remain.
             EXPECT_EQ(common::GetField(RowTable(r)[1], 7, '|'), "030/0000");
             EXPECT_EQ(r[IndexOf(r, "TOTALS:")].substr(41), "Approach Time =00:06");
         }},
        {"approach of 0 miles keeps the approach line's time",
         plan({pe::Depart("10:00"), pe::Distance(" 30", "10:30"),
               pe::Row("Arrive", "LSZA", "30", "10:30"), pe::Marker("--> Approach", "  0", "10-22"),
               pe::Marker("Arrive:", "", "10:30")}),
         [](const common::Lines& r, const ReportPreparation&) {
             // With a zero-mile approach, the approach line's own "10-22" is kept, with the
             // locale's separator in place of the dash.
             EXPECT_EQ(r[IndexOf(r, "TOTALS:")].substr(41), "Approach Time =10:22");
         }},
        {"no approach line",
         plan({pe::Depart("10:00"), pe::Distance(" 30", "10:30"),
               pe::Row("Arrive", "LSZA", "30", "10:30"), pe::Marker("Arrive:", "", "10:30")},
              "00.30"),
         [](const common::Lines& r, const ReportPreparation&) {
             // A total written as 00.30 appears in the totals with the ':' separator.
             EXPECT_EQ(r[IndexOf(r, "TOTALS:")],
                       "TOTALS: DISTANCE =30 Miles   Time= 00:30 Approach Time =00:00");
         }},
    };
    // A fresh bench per case keeps files and preparation state apart. Each case also checks that
    // the Report.log on disk equals the shown text.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PrepareBench bench;
        const common::Lines report = bench.Prepare(c.exportLines);
        c.check(report, bench.prep);
        EXPECT_EQ(common::LoadLines(bench.ReportPath()), report);
    }
}

// The first line breaks once its length reaches 60. 18 + 3 × 10 for the A, B and C notes + 3 for
// ->D + 9 for ->EEEEEEE = 60, so ->FFFFFFFF wraps. With EEEEEE the line is 59, so ->FFFFFFFF still
// joins it, making 69, and ->G wraps.
TEST_F(PrepareLog, ClearanceChainWrapsAtSixtyCharacters) {
    // "Clearance:LIML    " is 18 characters; a note adds "->" and its name.
    auto chainOf = [](std::initializer_list<const char*> names) {
        common::Lines lines = pe::Head();
        lines.push_back(pe::Depart("10:00"));
        lines.push_back(pe::Distance("100", "00:00"));
        for (const char* n : names) lines.push_back(pe::Row("Enrte", n, "1", "00:01"));
        lines.push_back(pe::Marker("Total:", "", "00:10"));
        lines.push_back(pe::Fuel("10"));
        PrepareBench bench;
        const common::Lines report = bench.Prepare(lines);
        // The chain runs from the clearance line up to one line above the CHK-PNT heading, and a
        // wrapped line starts with a space.
        const std::size_t end = IndexOf(report, "CHK-PNT") - 1;
        return common::Lines(report.begin() + report::kTestaClearanceLine,
                             report.begin() + static_cast<std::ptrdiff_t>(end));
    };
    EXPECT_EQ(chainOf({"AAAAAAAA", "BBBBBBBB", "CCCCCCCC", "D", "EEEEEEE", "FFFFFFFF", "G"}),
              (common::Lines{"Clearance:LIML    ->AAAAAAAA->BBBBBBBB->CCCCCCCC->D->EEEEEEE",
                             " ->FFFFFFFF->G"}));
    EXPECT_EQ(
        chainOf({"AAAAAAAA", "BBBBBBBB", "CCCCCCCC", "D", "EEEEEE", "FFFFFFFF", "G"}),
        (common::Lines{"Clearance:LIML    ->AAAAAAAA->BBBBBBBB->CCCCCCCC->D->EEEEEE->FFFFFFFF",
                       " ->G"}));
}

TEST_F(PrepareLog, MoreThanAHundredCheckpointsKeepEveryRow) {
    // 105 checkpoints make 1 + 2 × 105 = 211 rows; index 209 is the last planned row, since 1 + 2
    // × 104 = 209.
    const common::Lines report = Prepare(pe::Plan(105, false));
    const common::Lines table = RowTable(report);
    ASSERT_EQ(table.size(), 1u + 2 * 105);
    EXPECT_EQ(table[209].substr(0, 9), "PT0105  |");
    // The clearance stops at the hundredth checkpoint while the table keeps all 105.
    EXPECT_EQ(prep.ClearanceNotes.back(), "PT0100");
    const std::size_t chainEnd = IndexOf(report, "CHK-PNT") - 1;
    std::string chain;
    for (std::size_t i = report::kTestaClearanceLine; i < chainEnd; ++i) chain += report[i];
    EXPECT_NE(chain.find("->PT0100"), std::string::npos);
    EXPECT_EQ(chain.find("->PT0101"), std::string::npos);
}

TEST_F(PrepareLog, NothingHappensWithoutAnExport) {
    // An empty page and two headings that differ from the export's: the test expects none of them
    // to be taken as an export.
    const common::Lines exports[] = {{}, {"Flight planner", "x"}, {"flightplanner 2004"}};
    for (const auto& e : exports) {
        SCOPED_TRACE(e.empty() ? "empty page" : e.front());
        PrepareBench b;
        b.Load(e);
        EXPECT_FALSE(b.PressPrepareLog());
        EXPECT_EQ(b.shown, e);
        EXPECT_EQ(b.working, e);
        // No export means an error dialog, no temporary file made, and no Report.log written.
        EXPECT_EQ(b.dialogs.errors, common::Lines{"Oops no file loaded or unknown"});
        EXPECT_TRUE(b.files.made.empty());
        EXPECT_FALSE(common::FileExists(b.ReportPath()));
    }

    // After a run the page shows the report, which is no export.
    Prepare(pe::Plan(3, true));
    dialogs.errors.clear();
    EXPECT_FALSE(PressPrepareLog());
    EXPECT_EQ(dialogs.errors, common::Lines{"Oops no file loaded or unknown"});
    EXPECT_EQ(files.made.size(), 1u);
}

TEST_F(PrepareLog, TemplatesKeepTheFirstRunsPilot) {
    Prepare(pe::Plan(3, true));
    // Changing the settings between runs must not change the head, because the preparation keeps
    // the Testa built on its first run.
    settings.PilotName = "Bruno Neri";
    settings.ID = "VLM999";
    settings.Number = "7";
    const common::Lines report = Prepare(pe::Plan(3, true));
    EXPECT_EQ(report[3], "Pilot          :Anna Rossi");
    EXPECT_EQ(report[IndexOf(report, "Prepared by:")], "Prepared by:VLM123 0042");
    EXPECT_EQ(prep.Testa[3], "Pilot          :Anna Rossi");
    // One temporary file per successful run.
    EXPECT_EQ(files.made.size(), 2u);
}

// A run that fails keeps what it had done; "Report.log" stays as it was.
TEST_F(PrepareLog, FailuresStopTheRunWhereTheyStand) {
    // Both helpers edit the first line holding the marker and return a changed copy, leaving good
    // intact.
    auto withoutLine = [](common::Lines lines, const std::string& marker) {
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(IndexOf(lines, marker)));
        return lines;
    };
    auto replaced = [](common::Lines lines, const std::string& marker, const std::string& by) {
        lines[IndexOf(lines, marker)] = by;
        return lines;
    };
    const common::Lines good = pe::Plan(3, false);
    // How far the shown text had got when the run threw.
    enum Stage { kBeforeHead, kHeadAndRows, kBeforeClearance, kBeforeFuel };
    // "<flight>" in an error stands for the row's own flight folder.
    struct Case {
        const char* what;
        common::Lines exportLines;
        std::function<void(PrepareBench&)> arrange;
        std::string error;
        Stage shownStage;
    };
    const Case cases[] = {
        {"no fuel line", withoutLine(good, "gallons fuel required"), nullptr,
         "'' is not a valid integer value", kBeforeHead},
        {"approach time too short",
         [&] {
             common::Lines l = good;
             // Inserted before the last two lines, the Total: and fuel lines, so the bad approach
             // time is read before the head is built.
             l.insert(l.end() - 2, pe::Marker("--> Approach", "  5", "7"));
             return l;
         }(),
         nullptr, "Line 15 of the flight plan has no time in columns 88-92", kBeforeHead},
        {"row time too short", replaced(good, "PT0002", pe::Row("Enrte", "PT0002", "10", "5")),
         nullptr, "Line 11 of the flight plan has no time in columns 88-92", kHeadAndRows},
        {"bad leg distance", replaced(good, "PT0002", pe::Row("Enrte", "PT0002", "1x", "00:05")),
         nullptr, "' 1x' is not a valid integer value", kHeadAndRows},
        {"bad leg time", replaced(good, "PT0002", pe::Row("Enrte", "PT0002", "10", "00:75")),
         nullptr, "'00:75' is not a valid time", kHeadAndRows},
        {"no Total: line", withoutLine(good, "Total:"), nullptr,
         "The flight plan has no \"Total:\" line", kHeadAndRows},
        {"Total: time too short", replaced(good, "Total:", pe::Marker("Total:", "", "15")), nullptr,
         "Line 14 of the flight plan has no time in columns 88-92", kHeadAndRows},
        {"no temporary file", good, [](PrepareBench& b) { b.files.failTempFiles = true; },
         "Cannot create file ", kBeforeClearance},
        {"every leg of 00 minutes",
         [&] {
             common::Lines l = good;
             // compare at offset 87 is the 1-based column 88 named in the errors. Because an
             // elapsed leg counts only its minutes, 01:00 counts as 0 and the fuel rate divides by
             // a zero sum.
             for (auto& line : l)
                 if (line.size() >= 92 && line.compare(87, 5, "00:05") == 0)
                     line.replace(87, 5, "01:00");
             return l;
         }(),
         nullptr, "Floating point division by zero", kBeforeFuel},
        {"no folder for the report", good,
         [](PrepareBench& b) { b.settings.FlightDir += "/missing"; },
         std::string("Cannot create file <flight>/missing") + common::kPathSeparator + "Report.log",
         kBeforeFuel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PrepareBench bench;
        const std::string flightDir = bench.settings.FlightDir;
        // The earlier report lets the test check that a failed run leaves Report.log untouched.
        common::SaveLines(bench.ReportPath(), {"an earlier report"});
        if (c.arrange) c.arrange(bench);
        std::string error = c.error;
        // 8 is the length of "<flight>".
        if (const std::size_t at = error.find("<flight>"); at != std::string::npos)
            error.replace(at, 8, flightDir);

        bench.Load(c.exportLines);
        EXPECT_THAT([&] { bench.PressPrepareLog(); },
                    ThrowsMessage<common::RuntimeError>(StrEq(error)));

        // Restores the folder that a case may have changed, so ReportPath points back at the
        // earlier report.
        bench.settings.FlightDir = flightDir;
        EXPECT_EQ(common::LoadLines(bench.ReportPath()), common::Lines{"an earlier report"});
        // A failed run never touches the working text.
        EXPECT_EQ(bench.working, c.exportLines);
        const common::Lines& shown = bench.shown;
        switch (c.shownStage) {
            case kBeforeHead:
                EXPECT_TRUE(shown.empty());
                break;
            case kHeadAndRows:
                ASSERT_GE(shown.size(), 12u);
                EXPECT_EQ(shown[6], "Clearance:");
                EXPECT_EQ(CountContaining(shown, "TOTALS:"), 0u);
                break;
            case kBeforeClearance:
                EXPECT_EQ(shown[6], "Clearance:LIML    ");
                EXPECT_EQ(shown.back().substr(0, 7), "TOTALS:");
                break;
            case kBeforeFuel:
                // A failure at this stage comes after the temp file was written, so it must match
                // the shown text.
                EXPECT_EQ(CountContaining(shown, "Prepared by:"), 1u);
                EXPECT_EQ(common::LoadLines(bench.prep.TempFile), shown);
                break;
        }
    }
}

TEST_F(PrepareLog, TimesAndDateFollowTheLocale) {
    // The separator and the date format both come from the locale, not from the export.
    locale.timeSeparator = '.';
    locale.shortDateFormat = "yyyy-MM-dd";
    const common::Lines report =
        Prepare(common::LoadLines(common::FixturePath("elapsed-time-plan.txt")));
    const common::Lines table = RowTable(report);
    EXPECT_EQ(table[0].substr(51), "-    |10.35|");
    EXPECT_EQ(table[1].substr(51), "12   |10.47|");
    // The actual-time rows keep placeholder dashes, with the locale's separator between them.
    EXPECT_EQ(table[2].substr(51), "--   |--.--|");
    EXPECT_EQ(report[IndexOf(report, "TOTALS:")],
              "TOTALS: DISTANCE =108 Miles   Time= 01.54 Approach Time =00.07");
    EXPECT_EQ(report[4], "Date           :2024-03-09");
    EXPECT_EQ(common::GetField(
                  report[IndexOf(report, "TAKE-OFF DATA") + report::kDataRowBelowMarker], 3, '|'),
              " 10.35");
}

}  // namespace workbench
