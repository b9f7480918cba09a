/*
 * Tests reading the flight log into records and the report's table out of the page text, and
 * checking that the two hold the same number of points. ReadBench saves the given lines as the
 * flight log in a scratch folder and reads them back through ReadFlightLog with a locale and a
 * fake page. The page's caption, busy count and busy depth show how the busy pointer was handled.
 * ReadReportTable tests build report texts from the fixture's Report and Rows, or from filler
 * lines with markers placed at chosen lines and columns. CheckPointCount gets the parsed rows and
 * a log length, and FakeDialogs catches its error box.
 */
#include "workbench/core/UpdateLogInput.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/core/RuntimeError.h"
#include "common/core/TextConvert.h"
#include "common/tests/ScratchFolder.h"
#include "workbench/tests/FakeServices.h"
#include "workbench/tests/UpdateLogFixture.h"

namespace workbench {

using testing::StrEq;
using testing::ThrowsMessage;

namespace {

// A clock time as a fraction of a day, the unit LegTime uses: Clock(0, 20) is 20/1440, about
// 0.01389.
double Clock(int h, int m) {
    return (h * 60 + m) / 1440.0;
}

// The flight folder and the page of one reading; a table row makes its own,
// so what one row leaves behind cannot reach the next.
struct ReadBench {
    // Each call replaces the log file with the given lines before reading it.
    LogRecords Read(const common::Lines& log) {
        common::SaveLines(folder.File(kFlightLogName), log);
        return ReadFlightLog(folder.Path(), locale, page);
    }

    common::ScratchFolder folder;
    common::Locale locale;
    flight::FakePage page;
};

class ReadFlightLogTest : public testing::Test, protected ReadBench {};

}  // namespace

// Fields past the tenth are ignored. The first record's leg time is zero, as no record comes
// before it. The caption is set, and the busy pointer is entered once and left again (depth back
// to 0).
TEST_F(ReadFlightLogTest, TakesTheFirstTenFieldsOfEachLine) {
    const LogRecords log =
        Read({"14:30,245,5500,> 50,1013,270,15,12,480,Sct 3/8,012.3mi,3,4,AAA---->BBB,5,6,7,8"});
    ASSERT_EQ(log.size(), 1u);
    const MioRec& r = log[0];
    EXPECT_EQ(r.TimeChars, "14:30");
    EXPECT_EQ(r.TimeCharsCopy, "14:30");
    EXPECT_EQ(common::HourMinuteText(r.Time, locale), "14:30");
    EXPECT_EQ(r.Heading, 245);
    EXPECT_EQ(r.Altitude, 5500u);
    EXPECT_EQ(r.Visibility, "> 50");
    EXPECT_EQ(r.Qnh, 1013);
    EXPECT_EQ(r.WindDirection, 270);
    EXPECT_EQ(r.WindSpeed, 15);
    EXPECT_EQ(r.Temperature, 12);
    EXPECT_EQ(r.Fuel, 480);
    EXPECT_EQ(r.LegTime, 0.0);
    EXPECT_EQ(r.LegTimeText, "00:00:00");
    EXPECT_EQ(r.Clouds, "Sct 3/8");
    EXPECT_EQ(page.caption, kReadingCaption);
    EXPECT_EQ(page.busyTimes, 1);
    EXPECT_EQ(page.busyDepth, 0);
}

// Numbers keep only the bits their fields hold. Heading 65537 becomes 65537 - 65536 = 1, altitude
// -1 wraps to 2^32 - 1, wind speed 300 becomes 300 - 256 = 44, and fuel 70000 becomes 4464.
// Visibility is cut to four characters and clouds to twenty.
TEST_F(ReadFlightLogTest, CutsTextsAndKeepsTheLowBitsOfNumbers) {
    const LogRecords log =
        Read({"9:5,65537,-1,12.34,1013,270,300,251,70000,Overcast and a very long cloud text"});
    const MioRec& r = log[0];
    EXPECT_EQ(r.TimeChars, "9:5");
    EXPECT_EQ(r.Heading, 1);
    EXPECT_EQ(r.Altitude, 4294967295u);
    EXPECT_EQ(r.Visibility, "12.3");
    EXPECT_EQ(r.WindSpeed, 44);
    EXPECT_EQ(r.Temperature, 251);
    EXPECT_EQ(r.Fuel, 70000 - 65536);
    EXPECT_EQ(r.Clouds, "Overcast and a very ");
}

// Each leg time is the gap to the previous record, with a day added when the clock goes back.
// 23:50 to 0:10 gives 20 minutes, two equal times give 0, and 0:10 to 1:25 gives 75 minutes.
TEST_F(ReadFlightLogTest, LegTimesCountOnPastMidnight) {
    const LogRecords log = Read({
        "23:40,1,1,1,1,1,1,1,1,x",
        "23:50,1,1,1,1,1,1,1,1,x",
        "0:10,1,1,1,1,1,1,1,1,x",
        "0:10,1,1,1,1,1,1,1,1,x",
        "1:25,1,1,1,1,1,1,1,1,x",
    });
    const double expected[] = {0, Clock(0, 10), Clock(0, 20), 0, Clock(1, 15)};
    ASSERT_EQ(log.size(), 5u);
    for (std::size_t i = 0; i < log.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(log[i].LegTime, expected[i], 1e-9);
    }
    EXPECT_EQ(log[2].LegTimeText, "00:20:00");
}

// Both the reading of times and the leg-time text follow the locale. '.' separates hours from
// minutes, and the text uses the long time format, so 20 minutes shows as 0.20.00.
TEST_F(ReadFlightLogTest, UsesTheLocalesTimeSeparator) {
    locale.timeSeparator = '.';
    locale.longTimeFormat = "H.mm.ss";
    const LogRecords log = Read({"23.50,1,1,1,1,1,1,1,1,x", "0.10,1,1,1,1,1,1,1,1,x"});
    EXPECT_NEAR(log[1].LegTime, Clock(0, 20), 1e-9);
    EXPECT_EQ(log[1].LegTimeText, "0.20.00");
}

// The caption is set even when there is no line to read.
TEST_F(ReadFlightLogTest, AnEmptyFileIsAnEmptyLog) {
    EXPECT_TRUE(Read({}).empty());
    EXPECT_EQ(page.caption, kReadingCaption);
}

// Each failure must leave the pointer entered once and left at depth 0, so the reading unwinds the
// busy pointer when it throws. The good first line shows that a fault on a later line still stops
// the whole read.
TEST_F(ReadFlightLogTest, FailuresStopTheReadingWithThePointerRestored) {
    struct Case {
        std::string badLine;
        std::string message;
    };
    // 3000000000 lies above 2147483647, the largest signed 32-bit value, so it is refused, while
    // -1 in the same field is taken and wraps. An empty fuel field is refused rather than read as
    // zero.
    const Case cases[] = {
        {"", "'' is not a valid time"},
        {"25:00,1,1,1,1,1,1,1,1,x", "'25:00' is not a valid time"},
        {"10:00,abc,1,1,1,1,1,1,1,x", "'abc' is not a valid integer value"},
        {"10:00,1,3000000000,1,1,1,1,1,1,x", "'3000000000' is not a valid integer value"},
        {"10:00,1,1,1,1,1,1,1,,x", "'' is not a valid integer value"},
        // A bad time is found before a bad number on the same line.
        {"x,abc", "'x' is not a valid time"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.badLine);
        ReadBench b;
        EXPECT_THAT(
            [&] {
                b.Read({"10:00,1,1,1,1,1,1,1,1,x", c.badLine});
            },
            ThrowsMessage<common::RuntimeError>(StrEq(c.message)));
        EXPECT_EQ(b.page.caption, kReadingCaption);
        EXPECT_EQ(b.page.busyTimes, 1);
        EXPECT_EQ(b.page.busyDepth, 0);
    }
}

// The file is opened before the caption or pointer is touched. A missing log leaves the page's own
// caption "Report.log" and makes no busy call.
TEST_F(ReadFlightLogTest, AMissingLogLeavesTheCaptionAndPointerAlone) {
    EXPECT_THAT([&] { ReadFlightLog(folder.Path(), locale, page); },
                ThrowsMessage<common::RuntimeError>(
                    StrEq("Cannot open file " + folder.File(kFlightLogName))));
    EXPECT_EQ(page.caption, "Report.log");
    EXPECT_EQ(page.busyTimes, 0);
}

// The error box shows how a field of 50 MB begins, not all of it.
TEST_F(ReadFlightLogTest, AHugeFieldIsShownCut) {
    const std::string huge(50'000'000, '9');
    // The message keeps the first 64 characters of the field and adds "...".
    EXPECT_THAT([&] { Read({"10:00," + huge + ",1,1,1,1,1,1,1,x"}); },
                ThrowsMessage<common::RuntimeError>(
                    StrEq("'" + huge.substr(0, 64) + "...' is not a valid integer value")));
}

TEST(ReadReportTable, FindsTheTableBetweenItsMarkers) {
    const ReportTable table = ReadReportTable(flight::Report());
    EXPECT_EQ(table.FirstRowLine, 11);
    EXPECT_EQ(table.LastRowLine, 17);
    ASSERT_EQ(table.Rows.size(), 7u);

    const ReportRow& depart = table.Rows[0];
    EXPECT_EQ(depart.Name, "LIRF");
    EXPECT_EQ(depart.Hdg, " 310");
    EXPECT_EQ(depart.LegDist, 0);  // not read on the Depart row
    EXPECT_EQ(depart.Remaining, "0135");
    EXPECT_EQ(depart.Ete, "-");
    EXPECT_EQ(depart.Eto, "10:00");

    const ReportRow& bravo = table.Rows[3];
    EXPECT_EQ(bravo.Name, "BRAVO");
    EXPECT_EQ(bravo.Ndb, "375.0");
    EXPECT_EQ(bravo.Alt, "5500");
    EXPECT_EQ(bravo.WindDirection, "");
    EXPECT_EQ(bravo.LegDist, 30);
    EXPECT_EQ(bravo.Remaining, "0060");
    EXPECT_EQ(bravo.Ete, "20");
    EXPECT_EQ(bravo.Eto, "10:45");

    EXPECT_EQ(table.Rows[4].Name, "");
    EXPECT_EQ(table.Rows[4].Ete, "--");
    EXPECT_EQ(table.Rows[4].Eto, "--:--");
}

// Each field is cut to its column width: name 10, VOR 6, NDB 7, heading 4, altitude 6, ETE and ETO
// 5.
TEST(ReadReportTable, CutsRowFieldsToTheirWidths) {
    common::Lines rows = flight::Rows();
    rows[1] = "ALPHABETICAL|112.100|NDB12345|12345|1234567||045/012345|1234567|1234567|";
    const ReportRow row = ReadReportTable(flight::Report(rows)).Rows[1];
    EXPECT_EQ(row.Name, "ALPHABETIC");
    EXPECT_EQ(row.Vor, "112.10");
    EXPECT_EQ(row.Ndb, "NDB1234");
    EXPECT_EQ(row.Hdg, "1234");
    EXPECT_EQ(row.Alt, "123456");
    EXPECT_EQ(row.Remaining, "0123");  // only "045/0123" is looked at
    EXPECT_EQ(row.Ete, "12345");
    EXPECT_EQ(row.Eto, "12345");
}

TEST(ReadReportTable, MarkerPlacesDecideTheTable) {
    const std::string chk = "CHK-PNT";
    const std::string totals = "TOTALS:";
    // Fills `size` lines with one filler row, then overwrites the listed lines with markers.
    auto text = [](std::initializer_list<std::pair<int, std::string>> marks, int size) {
        common::Lines lines(static_cast<std::size_t>(size), "NAME||||||001/0001|||");
        for (const auto& [at, line] : marks) lines[static_cast<std::size_t>(at)] = line;
        return lines;
    };
    struct Case {
        std::string name;
        common::Lines lines;
        int first;
        int last;
    };
    const Case cases[] = {
        {"no marker: the first line alone", text({}, 5), 0, 0},
        {"exactly four apart: empty", text({{2, chk}, {6, totals}}, 8), 5, 4},
        {"the last of each marker counts", text({{0, chk}, {2, chk}, {5, totals}, {9, totals}}, 10),
         5, 7},
        {"a marker starting at column 74 is seen",
         text({{2, std::string(73, ' ') + chk}, {8, totals}}, 9), 5, 6},
        {"one starting at column 75 is not",
         text({{2, std::string(74, ' ') + chk}, {8, totals}}, 9), 0, 6},
        {"totals alone", text({{3, totals}}, 4), 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ReportTable t = ReadReportTable(c.lines);
        EXPECT_EQ(t.FirstRowLine, c.first);
        EXPECT_EQ(t.LastRowLine, c.last);
        // The row count is last - first + 1, so markers four apart give 0 rows.
        EXPECT_EQ(t.Rows.size(), static_cast<std::size_t>(c.last - c.first + 1));
    }
}

TEST(ReadReportTable, ShapesItCannotReadFail) {
    common::Lines noTotals = flight::Report();
    noTotals[flight::kTotals] = "TOTALS removed";
    common::Lines closeTotals = flight::Report();
    closeTotals[flight::kTotals] = "";
    closeTotals[flight::kFirstRow] = "TOTALS:";  // three below CHK-PNT
    common::Lines badDistance = flight::Report();
    badDistance[flight::kFirstRow + 3] =
        "BRAVO   |      |375.0 | 120|5500  |      |abc/0060|20   |10:45|";
    struct Case {
        std::string name;
        common::Lines lines;
        std::string message;
    };
    // With no TOTALS: line the last row is 0, below the first row at 11. With TOTALS: on the first
    // row's line, the last row sits two above the first. Both negative counts give "Range check
    // error". An empty text fails on its first line index.
    const Case cases[] = {
        {"no totals line", noTotals, "Range check error"},
        {"totals line three below the header", closeTotals, "Range check error"},
        {"planned row without a distance", badDistance, "'abc' is not a valid integer value"},
        {"no text at all", {}, "List index out of bounds (0)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THAT([&] { ReadReportTable(c.lines); },
                    ThrowsMessage<common::RuntimeError>(StrEq(c.message)));
    }
}

// The fixture's seven rows hold four named ones, matching the four points of the log. Any other
// count, 0 included, returns false with one error box.
TEST(CheckPointCount, CountsTheNamedRowsAgainstTheLog) {
    const ReportRows rows = ReadReportTable(flight::Report()).Rows;
    FakeDialogs dialogs;
    EXPECT_TRUE(CheckPointCount(rows, 4, dialogs));
    EXPECT_TRUE(dialogs.errors.empty());

    for (std::size_t n : {3u, 5u, 0u}) {
        SCOPED_TRACE(n);
        FakeDialogs d;
        EXPECT_FALSE(CheckPointCount(rows, n, d));
        EXPECT_THAT(d.errors,
                    testing::ElementsAre(
                        "Points recorded with FSimulator\r\nnot equals FlightPlan points"));
    }

    ReportRows odd(3);
    odd[0].Name = " x";  // above a blank: counted
    odd[1].Name = "\t";  // below a blank: not
    odd[2].Name = "";
    // One counted name matches a one-point log, and no rows match a log of none.
    EXPECT_TRUE(CheckPointCount(odd, 1, dialogs));
    EXPECT_TRUE(CheckPointCount({}, 0, dialogs));
}

}  // namespace workbench
