/*
 * Tests merging a flight log into the report text on the page, both step by step and whole.
 * MergeBench puts a report on the fake page, saves a log in a scratch folder and runs UpdateLog.
 * UpdateLog reads the log and the table and checks the point count. It then rewrites the table
 * rows, totals line and take-off and landing rows, sets the page text, and only after that works
 * on the fuel block. The fake page counts text sets, so tests can tell whether the page was
 * written before a failure or an error box. Smaller tests drive the single steps on lines and
 * records built by hand.
 */
#include "workbench/core/UpdateLog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/core/RuntimeError.h"
#include "common/tests/ScratchFolder.h"
#include "workbench/core/NavigationLogReport.h"
#include "workbench/tests/FakeServices.h"
#include "workbench/tests/UpdateLogFixture.h"

namespace workbench {

using testing::ElementsAre;
using testing::StrEq;
using testing::ThrowsMessage;

namespace {

// Compares line by line under a trace of the index, so a failure names the line; a size mismatch
// stops the comparison at once.
void ExpectSameLines(const common::Lines& actual, const common::Lines& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i));
        EXPECT_EQ(actual[i], expected[i]);
    }
}

// Cuts a text down to the table, from the first row line to the totals line, which lies
// kTotalsBelowLastRow below the last row.
common::Lines Table(const common::Lines& text) {
    const ReportTable t = ReadReportTable(text);
    // The rows, the dash line and the totals.
    return common::Lines(text.begin() + t.FirstRowLine,
                         text.begin() + t.LastRowLine + report::kTotalsBelowLastRow + 1);
}

// The flight folder, the page and the boxes of one merge; a table row makes
// its own, so what one row leaves behind cannot reach the next.
struct MergeBench {
    // The page text is assigned directly, so it is not counted as a text set; only writes made by
    // UpdateLog are counted.
    bool Merge(const common::Lines& report, const common::Lines& log) {
        page.text = report;
        common::SaveLines(folder.File(kFlightLogName), log);
        return UpdateLog(page, folder.Path(), locale, dialogs);
    }

    common::ScratchFolder folder;
    common::Locale locale;
    flight::FakePage page;
    FakeDialogs dialogs;
};

class UpdateLogTest : public testing::Test, protected MergeBench {};

}  // namespace

// A whole merge sets the page text once, shows no box and leaves the pointer unwound.
TEST_F(UpdateLogTest, MergesTheWorkedFlight) {
    ASSERT_TRUE(Merge(flight::Report(), flight::Log()));
    ExpectSameLines(page.text, flight::MergedReport());
    EXPECT_TRUE(dialogs.errors.empty());
    EXPECT_EQ(page.caption, "Leggo i dati...");
    EXPECT_EQ(page.textSets, 1);
    EXPECT_EQ(page.busyDepth, 0);
}

// Merging the merged text again with the same log gives the same lines, and the set count stays at
// 1 over both runs on this page.
TEST_F(UpdateLogTest, ASecondRunOnTheSameLogChangesNothing) {
    ASSERT_TRUE(Merge(flight::Report(), flight::Log()));
    ASSERT_TRUE(Merge(page.text, flight::Log()));
    ExpectSameLines(page.text, flight::MergedReport());
    EXPECT_EQ(page.textSets, 1);
}

// Every failure here comes before the page is written. The text stays as given, no set is counted
// and the pointer is left at depth 0.
TEST_F(UpdateLogTest, FailuresBeforeTheRewriteLeaveTheTextAlone) {
    using flight::kFirstRow;
    const common::Lines report = flight::Report();
    struct Case {
        std::string name;
        common::Lines report;
        common::Lines log;
        std::string message;
    };
    common::Lines blankLine = flight::Log();
    blankLine[2] = "";
    common::Lines extraRows = flight::Report({
        "LIRF    |      |      | 310|      |      |  -/0060|-    |10:00|",
        "LIRN    |      |      | 200|      |      |060/0000|40   |10:40|",
        flight::ActualRow(),
        "        |      |      |    |      |      |030/0030|     |     |",
        flight::ActualRow(),
        "        |      |      |    |      |      |030/0000|     |     |",
    });
    // "TOTALS" without its colon is not the marker, so no last row is found. A flown leg of
    // distance 0 ends in a division by zero; a second zero leg changes the error to an invalid
    // floating point operation. In extraRows, the log's two points match the two named rows, but
    // the actual-time rows the log never reaches keep "--", which the merge reads as a time.
    const Case cases[] = {
        {"a time that is not a clock time", report, blankLine, "'' is not a valid time"},
        {"no totals line", flight::With(report, {{flight::kTotals, "TOTALS"}}), flight::Log(),
         "Range check error"},
        {"a planned row without a distance",
         flight::With(
             report,
             {{kFirstRow + 3, "BRAVO   |      |375.0 | 120|5500  |      |---/0060|20   |10:45|"}}),
         flight::Log(), "'---' is not a valid integer value"},
        {"a flown leg of no distance",
         flight::With(
             report,
             {{kFirstRow + 1, "ALPHA   |112.10|      | 045|5500  |      |000/0090|25   |10:25|"}}),
         flight::Log(), "Floating point division by zero"},
        {"two legs of no distance",
         flight::With(
             report,
             {{kFirstRow + 1, "ALPHA   |112.10|      | 045|5500  |      |000/0090|25   |10:25|"},
              {kFirstRow + 3, "BRAVO   |      |375.0 | 120|5500  |      |000/0060|20   |10:45|"}}),
         flight::Log(), "Invalid floating point operation"},
        {"an actual-time row the log does not reach",
         extraRows,
         {"10:00,1,1,1,1,1,1,1,480,x", "10:40,1,1,1,1,1,1,1,460,x"},
         "'--' is not a valid time"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MergeBench b;
        EXPECT_THAT([&] { b.Merge(c.report, c.log); },
                    ThrowsMessage<common::RuntimeError>(StrEq(c.message)));
        EXPECT_EQ(b.page.text, c.report);
        EXPECT_EQ(b.page.textSets, 0);
        EXPECT_EQ(b.page.caption, kReadingCaption);
        EXPECT_EQ(b.page.busyDepth, 0);
    }
}

// The log is read before anything on the page changes. A missing log keeps the text and the
// caption "Report.log" and never enters the busy pointer.
TEST_F(UpdateLogTest, AMissingLogStopsBeforeTheCaption) {
    page.text = flight::Report();
    EXPECT_THAT([&] { UpdateLog(page, folder.Path(), locale, dialogs); },
                ThrowsMessage<common::RuntimeError>(
                    StrEq("Cannot open file " + folder.File(kFlightLogName))));
    EXPECT_EQ(page.text, flight::Report());
    EXPECT_EQ(page.caption, "Report.log");
    EXPECT_EQ(page.busyTimes, 0);
}

// One log line fewer gives three points against four named rows. UpdateLog returns false after the
// box and never writes the text.
TEST_F(UpdateLogTest, ALogOfAnotherFlightShowsTheCountBox) {
    common::Lines log = flight::Log();
    log.pop_back();
    EXPECT_FALSE(Merge(flight::Report(), log));
    EXPECT_THAT(dialogs.errors,
                ElementsAre("Points recorded with FSimulator\r\nnot equals FlightPlan points"));
    EXPECT_EQ(page.text, flight::Report());
    EXPECT_EQ(page.textSets, 0);
    EXPECT_EQ(page.caption, kReadingCaption);
}

TEST_F(UpdateLogTest, NoFuelBurntLeavesTheFuelBlockAfterTheRest) {
    // The merged rows are on the page before the box asks for attention.
    struct WatchingDialogs : FakeDialogs {
        explicit WatchingDialogs(const flight::FakePage& p) : page(p) {}
        void ShowError(const std::string& text) override {
            FakeDialogs::ShowError(text);
            setsBeforeBox = page.textSets;
        }
        const flight::FakePage& page;
        // Stays -1 if ShowError is never called.
        int setsBeforeBox = -1;
    };
    // A last fuel of 480 or 500 burns no fuel. UpdateLog still returns true and shows one
    // "Attention with Fuel" box. The eight fuel-block lines from kFuelRate stay as they were,
    // while the rest is merged.
    for (const char* lastFuel : {"480", "500"}) {
        SCOPED_TRACE(lastFuel);
        common::Lines log = flight::Log();
        log[3] = "11:15,201,1200,8.25,1010,300,10,14," + std::string(lastFuel) + ",Brk 5/8";
        MergeBench b;
        b.page.text = flight::Report();
        common::SaveLines(b.folder.File(kFlightLogName), log);
        WatchingDialogs box(b.page);
        EXPECT_TRUE(UpdateLog(b.page, b.folder.Path(), b.locale, box));
        EXPECT_THAT(box.errors, ElementsAre("Attention with Fuel"));
        EXPECT_EQ(box.setsBeforeBox, 1);
        common::Lines expected = flight::MergedReport();
        const common::Lines original = flight::Report();
        for (int i = flight::kFuelRate; i <= flight::kFuelRate + 7; ++i)
            expected[static_cast<std::size_t>(i)] = original[static_cast<std::size_t>(i)];
        ExpectSameLines(b.page.text, expected);
    }
}

// Two log points both at 10:00 make a flight of 0 minutes. The fuel step divides by that, but the
// text set before it stays, with the rows, totals and take-off row merged and the fuel block
// untouched.
TEST_F(UpdateLogTest, AFlightOfNoMinutesFailsInTheFuelStepWithTheRestMerged) {
    const common::Lines rows = {
        "LIRF    |      |      | 310|      |      |  -/0060|-    |10:00|",
        "LIRN    |      |      | 200|      |      |060/0000|40   |10:40|",
        flight::ActualRow(),
    };
    const common::Lines report = flight::Report(rows);
    EXPECT_THAT(
        [&] {
            Merge(report, {"10:00,1,1,9,1,1,1,1,480,x", "10:00,1,1,9,1,1,1,1,470,x"});
        },
        ThrowsMessage<common::RuntimeError>(StrEq("Floating point division by zero")));
    // With three rows instead of the fixture's seven, every line below the table sits four lines
    // higher, hence the -4 offsets.
    EXPECT_EQ(page.textSets, 1);
    EXPECT_EQ(page.text[flight::kFirstRow + 2],
              "        |      |      |    |      |      |        |00:00|10:00|");
    EXPECT_EQ(page.text[flight::kTotals - 4], "TOTALS: DISTANCE =135 Miles   Time=0:00");
    // The take-off row shows the first record: time 10:00, wind 1/1 as direction/speed, visibility
    // 9 with " mi", clouds x, temperature 1 and QNH 1.
    EXPECT_EQ(page.text[flight::kTakeOffRow - 4],
              "    |           | 10:00|   1/1|9 mi        |x       |1     |1 |");
    for (int i = flight::kFuelRate - 4; i <= flight::kFuelRate + 3; ++i)
        EXPECT_EQ(page.text[static_cast<std::size_t>(i)], report[static_cast<std::size_t>(i)]);
}

TEST_F(UpdateLogTest, MergesFlightsOfOtherShapesRowByRow) {
    struct Case {
        std::string name;
        common::Lines rows;
        common::Lines log;
        common::Lines table;  // the table's lines, the dash line and the totals after the merge
    };
    const common::Lines prepared = flight::Rows();
    // Each case gives the table rows before and after the merge; the report's other lines come
    // from the fixture. Between departure and arrival, 10:0 to 10:43 gives 00:43 on the LIRN row
    // and in the totals. In the one-line case the Depart row takes the log's time, so 09:00
    // becomes 10:00.
    const Case cases[] = {
        {"a flight past midnight",
         {"LIRF    |      |      | 310|      |      |  -/0060|-    |23:30|",
          "ALPHA   |      |      | 045|5500  |      |020/0040|20   |23:50|", flight::ActualRow(),
          "LIRN    |      |      | 200|      |      |040/0000|40   |00:30|", flight::ActualRow()},
         {"23:30,310,3000,> 50,1013,270,15,12,300,Sct 3/8",
          "23:50,45,5500,20,1012,280,20,8,290,Few 2/8", "0:10,200,1200,15,1010,300,10,14,280,Haze"},
         {"LIRF    |      |      | 310|      |      |  -/0060|-    |23:30|",
          "ALPHA   |      |      | 045|5500  |   280|020/0040|00:20|23:50|",
          "        |      |      |    |      |      |        |00:20|23:50|",
          // 40/20 of 20 minutes after 23:50 starts the clock again.
          "LIRN    |      |      | 200|1200  |   300|040/0000|40   |00:30|",
          "        |      |      |    |      |      |        |00:20|00:10|", flight::Dashes(67),
          "TOTALS: DISTANCE =135 Miles   Time=0:40"}},
        {"a plan of departure and arrival alone",
         {"LIRF    |      |      | 310|      |      |  -/0060|-    |10:00|",
          "LIRN    |      |      | 200|      |      |060/0000|40   |10:40|", flight::ActualRow()},
         {"10:0,310,3000,> 50,1013,270,15,12,480,Sct 3/8",
          "10:43,200,1200,8,1010,300,10,14,460,Haze"},
         {"LIRF    |      |      | 310|      |      |  -/0060|-    |10:00|",
          "LIRN    |      |      | 200|1200  |   300|060/0000|00:43|10:43|",
          "        |      |      |    |      |      |        |00:43|10:43|", flight::Dashes(67),
          "TOTALS: DISTANCE =135 Miles   Time=0:43"}},
        // The count check lets these through; the merge reads and writes only
        // the rows and log lines there are.
        {"a one-line log and the Depart row alone",
         {"LIRF    |      |      | 310|      |      |  -/0000|-    |09:00|"},
         {"10:0,310,3000,> 50,1013,270,15,12,480,Sct 3/8"},
         {"LIRF    |      |      | 310|      |      |  -/0000|-    |10:00|", flight::Dashes(67),
          "TOTALS: DISTANCE =135 Miles   Time=0:00"}},
        {"an empty log and an empty table",
         {},
         {},
         {flight::Dashes(67), "TOTALS: DISTANCE =135 Miles   Time=0:00"}},
        {"planned rows without their actual-time rows",
         {prepared[0], prepared[1], prepared[3], prepared[5]},
         flight::Log(),
         {"LIRF    |      |      | 310|      |      |  -/0135|-    |10:00|",
          "ALPHA   |112.10|      | 045|5500  |   280|045/0090|00:25|10:25|",
          "BRAVO   |      |375.0 | 120|5500  |      |030/0060|00:25|10:25|",
          "LIRN    |      |      | 200|5520  |   290|060/0000|33   |10:58|", flight::Dashes(67),
          "TOTALS: DISTANCE =135 Miles   Time=1:15"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MergeBench b;
        ASSERT_TRUE(b.Merge(flight::Report(c.rows), c.log));
        ExpectSameLines(Table(b.page.text), c.table);
        // The merge rewrites lines in place and never adds or removes any.
        EXPECT_EQ(b.page.text.size(), flight::Report(c.rows).size());
    }
}

TEST(UpdateTakeoffLandingRow, WritesTheDataRowUnderItsMarker) {
    common::Locale locale;
    locale.longTimeFormat = "h:mm:ss";
    MioRec first;
    first.Time = (9 * 60 + 5) / 1440.0;
    first.WindDirection = 270;
    first.WindSpeed = 15;
    first.Visibility = "> 50";
    first.Clouds = "Overcast everywhere!";
    first.Temperature = 251;
    first.Qnh = 1013;
    MioRec last = first;
    last.Time = (11 * 60 + 15) / 1440.0;
    last.Visibility = "12.5";
    last.WindDirection = 5;
    last.WindSpeed = 3;
    const LogRecords log = {first, last};

    const common::Lines report = flight::Report();
    common::Lines lines = report;
    // Kinds 1 and 2 write the first and the last record under their markers; kind 3 changes
    // nothing in this report. The time is the locale's long format cut to five characters: 9:05:00
    // becomes "9:05:" and 11:15:00 becomes "11:15". Wind is direction/speed right-aligned in six
    // characters, and temperature 251 prints as 251.
    UpdateTakeoffLandingRow(lines, log, 1, locale);
    UpdateTakeoffLandingRow(lines, log, 2, locale);
    UpdateTakeoffLandingRow(lines, log, 3, locale);
    ExpectSameLines(
        lines,
        flight::With(
            report,
            {
                // A cloud text past the column's width pushes the rest right and
                // loses its bar.
                {flight::kTakeOffRow,
                 "    |           | 9:05:|270/15|> 50 mi     |Overcast everywhere!251   |1013 |"},
                {flight::kLandingRow,
                 "    |           | 11:15|   5/3|12.5 mi     |Overcast everywhere!251   |1013 |"},
            }));
}

// The data row lies four lines below the marker. Nothing is written when there is no fifth line,
// when the marker starts too far right (70 spaces in), or when there is no marker. An empty log
// writes nothing either.
TEST(UpdateTakeoffLandingRow, LeavesTextWithoutADataRowAlone) {
    const LogRecords log(1);
    const common::Locale locale;
    const common::Lines cases[] = {
        {"TAKE-OFF DATA", "-", "RWY", "-"},
        {std::string(70, ' ') + "TAKE-OFF DATA", "-", "RWY", "-", "row"},
        {"no marker", "-", "RWY", "-", "row"},
    };
    for (const common::Lines& c : cases) {
        common::Lines lines = c;
        UpdateTakeoffLandingRow(lines, log, 1, locale);
        EXPECT_EQ(lines, c);
    }
    common::Lines lines = {"TAKE-OFF DATA", "-", "RWY", "-", "row"};
    UpdateTakeoffLandingRow(lines, {}, 1, locale);
    EXPECT_EQ(lines.back(), "row");
}

TEST(RewriteTable, KeepsTheLeadingColumnsAndDropsTheRest) {
    common::Lines lines = {
        "LIRF    |      |      | 310|      |      |  -/0135|-    |10:00| note",
        "BRAVOBRAV|      |375.0 | 120|5500  |      |030/0060|20   |10:45|",
        "        |      |      |    |      |      |        |--   |--:--| note",
    };
    ReportTable table;
    table.LastRowLine = 2;
    table.Rows.resize(3);
    table.Rows[0].Ete = "-";
    table.Rows[0].Eto = "10:00";
    table.Rows[1].LegDist = 30;
    table.Rows[1].Remaining = "60";
    table.Rows[1].Alt = "5520";
    table.Rows[1].WindDirection = "290";
    table.Rows[1].Ete = "16";
    table.Rows[1].Eto = "10:41";
    table.Rows[2].Ete = "00:20";
    table.Rows[2].Eto = "10:45";
    // Rows are rebuilt from their fields, and text after the ninth bar is dropped. A planned row
    // writes LegDist and Remaining zero-padded to 3 and 4 digits (30 and 60 give 030/0060), plus
    // the altitude and wind direction given. The Depart row's line keeps its columns as they were.
    RewriteTable(lines, table);
    ExpectSameLines(lines, {
                               "LIRF    |      |      | 310|      |      |  -/0135|-    |10:00|",
                               // A nine-character name loses the bar after its heading.
                               "BRAVOBRAV|      |375.0 | 1205520  |   290|030/0060|16   |10:41|",
                               "        |      |      |    |      |      |        |00:20|10:45|",
                           });
}

TEST(Forecast, TakesThePaceOfTheLegJustFlown) {
    struct Case {
        std::string flownEte;
        std::int16_t flownLeg;
        std::int16_t nextLeg;
        std::string over;
        std::string ete;
        std::string eto;
    };
    // The next leg's ETE is the flown leg's minutes scaled by the distances, with the fraction
    // dropped. For example, 25 * 30 / 45 = 16.67 gives "16" and an ETO of 10:25 + 16 = 10:41.
    // Values below 10 get two digits ("06"). 120 minutes after 23:50 wrap to 01:50, and a negative
    // leg gives a negative ETE that moves the clock back.
    const Case cases[] = {
        {"00:25", 45, 30, "10:25", "16", "10:41"},   {"01:15", 30, 30, "10:00", "75", "11:15"},
        {"00:20", 10, 3, "10:00", "06", "10:06"},    {"01:00", 30, 60, "23:50", "120", "01:50"},
        {"00:20", 30, 40, "23:50", "26", "00:16"},   {"00:00", 30, 40, "12:00", "00", "12:00"},
        {"00:20", 30, -15, "10:00", "-10", "09:50"},
    };
    const common::Locale locale;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flownEte + " " + std::to_string(c.flownLeg) + "->" +
                     std::to_string(c.nextLeg));
        // Row 1 is the flown planned leg, row 2 its actual-time row and row 3 the next planned
        // leg.
        ReportRows rows(4);
        rows[1].LegDist = c.flownLeg;
        rows[2].Ete = c.flownEte;
        rows[2].Eto = c.over;
        rows[3].LegDist = c.nextLeg;
        ForecastNextLegs(rows, locale);
        EXPECT_EQ(rows[3].Ete, c.ete);
        EXPECT_EQ(rows[3].Eto, c.eto);
    }
}

TEST(FlownTime, DecodesHoursAndMinutesAsTheClockTextsDo) {
    struct Case {
        double time;
        int hour;
        int minute;
    };
    // Hours and minutes come from the fraction of the day alone: 1.25 days is 0.25 of a day past
    // the whole day, so 6:00.
    const Case cases[] = {
        {0.0, 0, 0},
        {75 / 1440.0, 1, 15},
        {(13 * 3600 + 45 * 60 + 59) / 86400.0, 13, 45},  // seconds are not carried
        {(86400 - 0.0004) / 86400.0, 0, 0},              // the milliseconds round to a day
        {1.25, 6, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        EXPECT_EQ(HourOfTime(c.time), c.hour);
        EXPECT_EQ(MinuteOfTime(c.time), c.minute);
    }
    LogRecords log(3);
    log[1].LegTime = 50 / 1440.0;
    log[2].LegTime = 1.0 + 25 / 1440.0;  // a whole day is dropped
    // FlownMinutes adds every record's leg minutes, each taken from its clock part: 0 + 50 + 25 =
    // 75.
    EXPECT_EQ(FlownMinutes(log), 75);
}

TEST(RewriteTotalsLine, WritesTheFlownTimeAfterTimeEquals) {
    LogRecords log(2);
    log[1].LegTime = 95 / 1440.0;
    ReportTable table;
    // With LastRowLine at -2, the totals line is index 0 of the lines.
    table.LastRowLine = -2;
    const common::Locale locale;
    struct Case {
        std::string line;
        std::string merged;
    };
    // Everything after "Time=" is replaced by the flown time without padding, so 95 minutes give
    // 1:35 and the approach time is dropped.
    const Case cases[] = {
        {"TOTALS: DISTANCE =135 Miles   Time= 01:15 Approach Time =00:10",
         "TOTALS: DISTANCE =135 Miles   Time=1:35"},
        {"TOTALS: DISTANCE =135 Miles", "TOTAL1:35"},
    };
    for (const auto& c : cases) {
        common::Lines lines = {c.line};
        RewriteTotalsLine(lines, table, log, locale);
        EXPECT_EQ(lines[0], c.merged);
    }
}

}  // namespace workbench
