/*
 * Tests for the report text builders: the template's head (Testa) and tail (Coda) lines, and the
 * rows built for depart, planned and actual-time points. Rows of nominal width are checked against
 * a fixed set of separator columns. Wider values push a row out but must keep its field count.
 * Template lines that preparing leaves alone are compared with a prepared fixture report.
 */
#include "workbench/core/NavigationLogReport.h"

#include <gtest/gtest.h>

#include "common/core/LineFile.h"
#include "common/core/TextHelpers.h"
#include "common/tests/Fixtures.h"

namespace workbench {

namespace {

// Columns (from 1) of the row separators; field 10 is empty.
const std::size_t kRowSeparators[] = {9, 16, 23, 28, 35, 42, 51, 57, 63};

// Builds two masks of equal length that mark '|' and nothing else, so only separator positions are
// compared and field contents may be anything.
void ExpectRowSeparators(const std::string& row) {
    // A row of the wrong length stops the check here, and the row text is printed with the
    // failure.
    ASSERT_EQ(row.size(), std::size_t{report::kRowLength}) << row;
    std::string expected(report::kRowLength, '.');
    for (auto c : kRowSeparators) expected[c - 1] = '|';
    std::string found(row.size(), '.');
    for (std::size_t i = 0; i < row.size(); ++i)
        if (row[i] == '|') found[i] = '|';
    EXPECT_EQ(found, expected) << row;
}

}  // namespace

TEST(NavigationLogReport, TemplateLineLengths) {
    // Exact lengths catch lost or added trailing blanks, which the template keeps; for example,
    // the rate line is padded to 31 characters. The zero entries are empty lines.
    const std::size_t testa[] = {61, 66, 17, 16, 16, 66, 10, 68, 67, 63, 68};
    const std::size_t coda[] = {67, 69, 67, 0,  67, 16, 68, 66, 68, 66, 66, 44, 68,
                                66, 68, 66, 68, 0,  68, 34, 68, 31, 0,  66, 58, 66,
                                60, 0,  66, 66, 6,  0,  0,  0,  0,  66, 12, 66};
    const common::Lines head = report::Testa();
    const common::Lines tail = report::Coda();
    ASSERT_EQ(head.size(), std::size(testa));
    ASSERT_EQ(tail.size(), std::size(coda));
    for (std::size_t i = 0; i < head.size(); ++i)
        EXPECT_EQ(head[i].size(), testa[i]) << "Testa " << i;
    for (std::size_t i = 0; i < tail.size(); ++i)
        EXPECT_EQ(tail[i].size(), coda[i]) << "Coda " << i;
}

// Lines that a prepared report keeps as they are must read as in the fixture
// report; the ones that preparing fills in (or, for the reserve, replaces)
// are written out here as the template has them.
TEST(NavigationLogReport, TemplateTexts) {
    // The fixture is a prepared clock-time report.
    const common::Lines prepared = common::LoadLines(common::FixturePath("clock-time-report.log"));
    const common::Lines head = report::Testa();
    for (std::size_t i : {0, 8, 9}) EXPECT_EQ(head[i], prepared[i]) << "Testa " << i;
    EXPECT_EQ(head[2], "Aircraft Ident : ");
    EXPECT_EQ(head[3], "Pilot          :");
    EXPECT_EQ(head[4], "Date           :");
    EXPECT_EQ(head[6], "Clearance:");

    // The tail closes the report.
    const common::Lines tail = report::Coda();
    // The tail ends the report, so its lines are the fixture's last tail.size() lines.
    const std::size_t tailStart = prepared.size() - tail.size();
    for (std::size_t i : {1, 5, 11}) EXPECT_EQ(tail[i], prepared[tailStart + i]) << "Coda " << i;
    ExpectRowSeparators(tail[1].substr(0, report::kRowLength));
    EXPECT_EQ(tail[9], "    |           |      |      |            |        |      |     |");
    EXPECT_EQ(tail[15], tail[9]);
    EXPECT_EQ(tail[13], tail[7]);
    EXPECT_EQ(tail[21], "Fuel rate:" + std::string(21, ' '));
    // The reserve line as the template spells it; the fuel block rewrite replaces the whole line.
    EXPECT_EQ(tail[25], "Reserve - Minutes/Gallons(Lites)                   :     /       l");
    EXPECT_EQ(tail[26], "Taxy / Run-up - Gallons(Liters)                          :  ");
    EXPECT_EQ(tail[36], "Prepared by:");
    for (int i : {31, 32, 33, 34}) EXPECT_EQ(tail[i], "");
}

TEST(NavigationLogReport, RowsAtNominalWidth) {
    // Depart row: distance 108 becomes "  -/0108", a dash for the leg and the remaining miles
    // padded to four digits.
    const std::string depart = report::DepartRow("Apt LIML", " 315", "5500  ", 108, "10:35");
    EXPECT_EQ(depart, "Apt LIML|      |      | 315|5500  |      |  -/0108|-    |10:35|");
    ExpectRowSeparators(depart);

    report::PlannedRowFields vor;
    vor.name = "SRN";
    vor.vor = "113.70";
    vor.heading = " 322";
    vor.altitude = "5500  ";
    vor.leg = 20;
    vor.remaining = 88;
    vor.eteMinutes = "12";
    vor.eto = "10:47";
    const std::string planned = report::PlannedRow(vor);
    // Leg 20 and remaining 88 become 020/0088, and a VOR frequency goes in field 2.
    EXPECT_EQ(planned, "SRN     |113.70|      | 322|5500  |      |020/0088|12   |10:47|");
    ExpectRowSeparators(planned);

    const std::string actual = report::ActualTimeRow('.');
    EXPECT_EQ(actual, "        |      |      |    |      |      |        |--   |--.--|");
    ExpectRowSeparators(actual);
    // Field 10, after the closing '|', exists but is empty.
    EXPECT_EQ(common::GetField(actual, 10, '|'), "");

    EXPECT_EQ(report::DashLine(), std::string(67, '-'));
    // The distance follows '=' unpadded; both times are passed as text.
    EXPECT_EQ(report::TotalsLine(108, "01:07", "00:07"),
              "TOTALS: DISTANCE =108 Miles   Time= 01:07 Approach Time =00:07");
}

TEST(NavigationLogReport, WideValuesLengthenTheRowButKeepItsFields) {
    struct Case {
        const char* what;
        std::string name;
        std::int32_t leg;
        std::int32_t remaining;
        std::size_t length;
        const char* distance;
    };
    // A nine-letter name widens the row to 64. Remaining -5 pads to "00-5" and keeps 63. A
    // four-digit leg and a five-digit remaining add one character each, giving 65.
    const Case cases[] = {
        {"nine-character NDB name", "LUMEZZANE", 30, 58, 64, "030/0058"},
        {"negative remaining distance", "LSZA", 18, -5, 63, "018/00-5"},
        {"leg of 1000 miles", "FAR", 1000, 10000, 65, "1000/10000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        report::PlannedRowFields row;
        row.name = c.name;
        row.ndb = "357.50";
        row.heading = " 048";
        row.altitude = "      ";
        row.leg = c.leg;
        row.remaining = c.remaining;
        row.eteMinutes = "18";
        row.eto = "11:05";
        const std::string text = report::PlannedRow(row);
        EXPECT_EQ(text.size(), c.length);
        // However wide, the row still splits into nine '|'-separated fields, with the name whole
        // in field 1 and the NDB frequency in field 3.
        EXPECT_EQ(common::FieldCount(text, '|'), 9);
        EXPECT_EQ(common::GetField(text, 1, '|'), c.name);
        EXPECT_EQ(common::GetField(text, 3, '|'), "357.50");
        EXPECT_EQ(common::GetField(text, 7, '|'), c.distance);
        EXPECT_EQ(common::GetField(text, 9, '|'), "11:05");
    }
}

}  // namespace workbench
