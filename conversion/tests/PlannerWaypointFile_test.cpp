/*
 * Tests the reading of planner waypoint files: the header's count, the 14-line point blocks, where
 * the reading stops, and the error text each stop gives. It also tests the conversions of raw
 * coordinates to degrees and to hemisphere text. Read mirrors a converter: it sizes a zeroed table
 * from the count with TableSize and fills entries as ReadPoints hands them over, so an entry of
 * kind 0 is a point never reached.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "common/core/RuntimeError.h"
#include "conversion/core/Coordinates.h"
#include "conversion/core/PlannerWaypointFile.h"
#include "conversion/tests/ConversionTestKit.h"

namespace conversion {

using testing::StrEq;
using testing::ThrowsMessage;

namespace {

// What a converter gets out of a file: the count, the point table with the
// entries never reached left zero, and the error that stopped the reading.
struct Reading {
    // The count is 16-bit, so 65537 reads as 1 and 40000 as -25536.
    std::int16_t count = 0;
    std::vector<PlannerPoint> points;
    std::string error;
};

// Points filled before an exception stay in the table, so a case can count how far the reading
// got.
Reading Read(const common::Lines& lines) {
    Reading r;
    const PlannerWaypointFile file(lines);
    try {
        r.count = file.ReadHeader().count;
        r.points.resize(TableSize(r.count));
        file.ReadPoints(r.count, [&](int i, const PlannerPoint& p) { r.points[i] = p; });
    } catch (const common::RuntimeError& e) {
        r.error = e.what();
    }
    return r;
}

PointLines Vor(const std::string& latitude = "2345678") {
    return {"2", "OST", "OSTIA", "1147", latitude, "2345678"};
}

// Counts entries of non-zero kind, which is why every case uses point kinds other than 0.
int PointsRead(const Reading& r) {
    int n = 0;
    for (const auto& p : r.points) n += p.kind != 0 ? 1 : 0;
    return n;
}

TEST(PlannerWaypointFile, StopsAndErrorsOfTheReading) {
    const std::vector<PointLines> two{Vor(), Vor()};
    struct Case {
        const char* what;
        common::Lines lines;
        int count;
        int read;
        std::string error;
    };
    const std::vector<Case> cases{
        {"blanks inside the count go too", PlannerLines(" 1 2", {}), 12, 0,
         "List index out of bounds (3)"},
        {"a count keeps its low 16 bits", PlannerLines("65537", {Vor()}), 1, 1, ""},
        {"a count that wraps negative", PlannerLines("40000", {Vor()}), -25536, 0,
         "Range check error"},
        {"the count's error shows the text without blanks", PlannerLines(" 1 2x", {}), 0, 0,
         "'12x' is not a valid integer value"},
        {"an empty count line", PlannerLines("", {}), 0, 0, "'' is not a valid integer value"},
        {"an empty file", common::Lines{}, 0, 0, "List index out of bounds (0)"},
        {"no header text line", common::Lines{"FP"}, 0, 0, "List index out of bounds (1)"},
        {"no count line", common::Lines{"FP", "TEXT"}, 0, 0, "List index out of bounds (2)"},
        {"point 0 is always attempted", PlannerLines("1", {}), 1, 0,
         "List index out of bounds (3)"},
        {"3 + 14n lines", PlannerLines("2", two), 2, 2, ""},
        {"4 + 14n lines", Resized(PlannerLines("2", two), 4 + 28), 2, 2, ""},
        {"lines after the last point are ignored", Resized(PlannerLines("2", two), 3 + 28 + 20), 2,
         2, ""},
        {"one line of the next block ends the reading quietly",
         Resized(PlannerLines("3", two), 3 + 28 + 1), 3, 2, ""},
        {"two lines of the next block make it attempted",
         Resized(PlannerLines("3", {Vor(), Vor(), Vor()}), 3 + 28 + 2), 3, 2,
         "List index out of bounds (34)"},
        {"a count of 0 reads nothing", PlannerLines("0", two), 0, 0, ""},
        {"a latitude that is not a number stops at its point",
         PlannerLines("3", {Vor(), Vor("12 ab"), Vor()}), 3, 1,
         "'12ab' is not a valid integer value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Reading r = Read(c.lines);
        EXPECT_EQ(r.count, c.count);
        EXPECT_EQ(PointsRead(r), c.read);
        EXPECT_EQ(r.error, c.error);
    }
}

// Traced: kind 65538 keeps its low 16 bits and gives 2, which is kVor. The blanks inside " 1 14"
// and "-12 345" are dropped, giving "114" and -12345. The ident keeps its trailing blank and the
// name keeps all 34 columns.
TEST(PlannerWaypointFile, ReadsThePointsFields) {
    common::Lines lines =
        PlannerLines("5", {{"65538", "LIRF ", "ROMA FIUMICINO", " 1 14", "-12 345", "6"},
                           {"4", "", "", "", "1", "2"}});
    // A hand-built intersection block whose names line "ABC" stops inside the ident, so the ident
    // is not padded and the name is empty.
    lines.push_back("8");
    lines.push_back("ABC");  // ident only: the line ends before the name
    lines.push_back("0");
    lines.push_back("7");
    lines.push_back("-8");
    lines = Resized(lines, lines.size() + 9);
    // Lines that end on the first column of the name, and of the frequency.
    for (const char* names : {"LIRF X", "OST  OSTIA                             7"}) {
        // Only the names line differs from the default block: "LIRF X" ends on column 6 and gives
        // the name "X"; the second line's frequency starts exactly at column 40.
        common::Lines block = PointBlock({});
        block[1] = names;
        lines.insert(lines.end(), block.begin(), block.end());
    }
    const Reading r = Read(lines);
    ASSERT_EQ(r.error, "");
    ASSERT_EQ(r.points.size(), 5u);
    EXPECT_EQ(r.points[0].kind, kVor);
    EXPECT_EQ(r.points[0].ident, "LIRF ");
    EXPECT_EQ(r.points[0].name, common::PadRight(' ', "ROMA FIUMICINO", 34));
    EXPECT_EQ(r.points[0].frequency, "114");
    EXPECT_EQ(r.points[0].rawLatitude, -12345);
    EXPECT_EQ(r.points[0].rawLongitude, 6);
    EXPECT_EQ(r.points[1].ident, "     ");
    EXPECT_EQ(r.points[1].frequency, "");
    EXPECT_EQ(r.points[2].kind, kIntersection);
    EXPECT_EQ(r.points[2].ident, "ABC");
    EXPECT_EQ(r.points[2].name, "");
    EXPECT_EQ(r.points[2].rawLongitude, -8);
    EXPECT_EQ(r.points[3].name, "X");
    EXPECT_EQ(r.points[4].frequency, "7");
}

TEST(PlannerWaypointFile, NoMoreThan2341PointsHoweverLongTheFile) {
    std::vector<PointLines> points(2341, Vor());
    const common::Lines lines = Resized(PlannerLines("2342", points), 3 + 14 * 2342 + 100);
    const Reading r = Read(lines);
    EXPECT_EQ(r.error, "List index out of bounds (-32759)");
    EXPECT_EQ(PointsRead(r), 2341);
    EXPECT_EQ(r.points[2340].rawLatitude, 2345678);
    EXPECT_EQ(r.points[2341].kind, 0);
}

TEST(PlannerWaypointFile, MissingFileCannotBeOpened) {
    Workspace w;
    const std::string path = w.scratch.File("none.wpt");
    EXPECT_THAT([&] { PlannerWaypointFile::Load(path); },
                ThrowsMessage<common::RuntimeError>(StrEq("Cannot open file " + path)));
}

// The expected values are the exact decimal expansions read with strtold, so the constants must
// match them to the last bit.
TEST(Coordinates, UnitsPerDegreeAreTheExtendedValues) {
    EXPECT_EQ(kLatitudeUnitsPerDegree,
              std::strtold("55565.2770000000000010231815394945442676544189453125", nullptr));
    EXPECT_EQ(kLongitudeUnitsPerDegree,
              std::strtold("46603.376999999999998891553332214243710041046142578125", nullptr));
}

// Degrees are the raw value divided by the units per degree: 2345678 / 55565.277 ≈ 42.2148 and
// -600000 / 46603.377 ≈ -12.8746.
TEST(Coordinates, Degrees) {
    struct Case {
        double (*routine)(std::int32_t);
        std::int32_t raw;
        const char* degrees;  // 14 significant digits
    };
    const Case cases[] = {
        {LatitudeDegrees, 2345678, "42.214816998033"},
        {LatitudeDegrees, -2345678, "-42.214816998033"},
        {LongitudeDegrees, 2345678, "50.332790261101"},
        {LongitudeDegrees, -600000, "-12.874603486353"},
        {LatitudeDegrees, 0, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw);
        char text[64];
        std::snprintf(text, sizeof text, "%.14g", c.routine(c.raw));
        EXPECT_STREQ(text, c.degrees);
    }
}

TEST(Coordinates, Texts) {
    struct Case {
        std::string (*routine)(std::int32_t);
        std::int32_t raw;
        const char* text;
    };
    const Case cases[] = {
        {LatitudeText, 0, "S 0*  0.000'"},         {LatitudeText, 2345678, "N 42* 12.889'"},
        {LatitudeText, -2345678, "S 42* 12.889'"}, {LatitudeText, 500000, "N 8* 59.906'"},
        {LatitudeText, 55565, "N 0* 60.000'"},     {LongitudeText, 0, "W 0*  0.000'"},
        {LongitudeText, 2345678, "E 50* 19.967'"}, {LongitudeText, -600000, "W 12* 52.476'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(c.routine(c.raw), c.text);
    }
    // The magnitude of the most negative raw value does not fit 32 bits.
    EXPECT_EQ(LatitudeText(INT32_MIN).substr(0, 9), "S 38647* ");
}

}  // namespace

}  // namespace conversion
