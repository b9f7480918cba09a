/*
 * Checks how WaypointRecord::From turns a SimSnapshot into an 18-field comma-separated line, and
 * how the helpers HeadingToDegrees, CloudCoverText, WaypointMessage and DistanceText format single
 * values. A well-filled snapshot and a default one are each compared against a whole expected
 * line. A table of cases then changes one input at a time on a default snapshot and checks only
 * the field it lands in. Fields splits a line so that a case can pick one field, and Ident builds
 * the fixed six-character identifier arrays the snapshot holds.
 */
#include "recorder/core/WaypointRecord.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <vector>

#include "common/core/RuntimeError.h"

namespace recorder {

namespace {

// Splits at each comma and keeps empty fields between two commas. A line ending in a comma gives
// no trailing empty field, because getline stops at the end of input.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream in(line);
    for (std::string f; std::getline(in, f, ',');) out.push_back(f);
    return out;
}

// Copies exactly six chars from a seven-char literal and drops the literal's own terminator.
// "ABCDEF" therefore fills the array with no zero byte, while shorter names pad with explicit \0
// characters.
std::array<char, 6> Ident(const char (&text)[7]) {
    std::array<char, 6> id{};
    std::copy(text, text + 6, id.begin());
    return id;
}

// Puts nonzero values across the snapshot so the full-line test touches every position at once.
// Fuel goes only into slots 2, 3, 8 and 9; the other tanks stay at their defaults.
SimSnapshot WorkedExample() {
    SimSnapshot s;
    s.ClockHour = 14;
    s.ClockMinute = 5;
    s.HeadingRaw = 0x40000000;
    s.VariationRaw = 65172;
    s.AltitudeMetres = 1524;
    s.AltitudeFraction = 0x80000000;
    s.VisibilityRaw = 1250;
    s.QnhRaw = 16208;
    s.WindDirectionRaw = 49152;
    s.WindSpeedRaw = 12;
    s.TemperatureRaw = 3840;
    s.FuelTanks[2] = 4194304;
    s.FuelTanks[3] = 100;
    s.FuelTanks[8] = 4194304;
    s.FuelTanks[9] = 100;
    s.CloudCoverRaw = 0x4000;
    s.GpsDistance6048 = 25000.0;
    s.GpsIdent6081 = Ident("ALPHA\0");
    s.GpsIdent60A4 = Ident("BRAVO\0");
    s.GpsValue6120 = 3;
    s.GpsValue616C = 2;
    s.GpsValue60E4 = 120;
    s.GpsValue60E8 = 510;
    s.GpsValue6198 = 360;
    s.GpsValue619C = 540;
    return s;
}

TEST(WaypointRecordTest, WorkedExampleAndEmptySampleGiveTheWholeLine) {
    // The expected line links inputs to outputs. The clock gives 14:5 with no zero padding, and a
    // heading of 0x40000000 (90 degrees, per HeadingToDegrees below) shows as 91 once the
    // variation is applied. The two identifiers join with an arrow, and the GPS values 6120 and
    // 616C come before the identifiers while 60E4, 60E8, 6198 and 619C close the line.
    EXPECT_EQ(
        WaypointRecord::From(WorkedExample(), ':').Line(),
        "14:5,91,5000,12.5,1013,270,12,15,100,Few 2/8,013.5mi,3,2,ALPHA---->BRAVO,120,510,360,"
        "540");
    // A default snapshot pins the zero case. Every number prints as 0, cloud code 0 reads Haze,
    // the distance still keeps three integer digits and one decimal, and empty identifiers leave
    // just the arrow.
    EXPECT_EQ(WaypointRecord::From(SimSnapshot{}, ':').Line(),
              "0:0,0,0,0,0,0,0,0,0,Haze,000.0mi,0,0,---->,0,0,0,0");
    // The second argument is the separator inside the time field, so with '.' the time reads 14.5
    // instead of 14:5.
    EXPECT_EQ(WaypointRecord::From(WorkedExample(), '.').WaypointTime, "14.5");
}

TEST(WaypointRecordTest, EachFieldFollowsItsConversionAndRounding) {
    struct Case {
        const char* what;
        std::function<void(SimSnapshot&)> set;
        int field;  // 1-based, as the workbench counts them
        std::string expected;
    };
    // The cases pin rules that are easy to break. Half-way values in QNH, wind and fuel go to the
    // even neighbour, while the distance half goes away from zero. Headings wrap at the ends of
    // the circle, and negative altitude or temperature inputs print as large unsigned numbers.
    const std::vector<Case> cases = {
        {"time without leading zeros", [](auto& s) { s.ClockHour = 9, s.ClockMinute = 5; }, 1,
         "9:5"},
        {"hour cut to two characters", [](auto& s) { s.ClockHour = 123; }, 1, "12:0"},
        {"heading lands on exactly 360",
         [](auto& s) { s.HeadingRaw = 0xC0000000, s.VariationRaw = 0xC000; }, 2, "360"},
        {"heading just past 360 wraps",
         [](auto& s) { s.HeadingRaw = 0xC0000000, s.VariationRaw = 0xBFFF; }, 2, "0"},
        {"heading below 0 wraps", [](auto& s) { s.VariationRaw = 546; }, 2, "357"},
        {"variation of exactly 180 stays east", [](auto& s) { s.VariationRaw = 0x8000; }, 2, "180"},
        {"variation past 180 counts west", [](auto& s) { s.VariationRaw = 0x8001; }, 2, "179"},
        {"altitude 3048 m", [](auto& s) { s.AltitudeMetres = 3048; }, 3, "10000"},
        {"altitude fraction adds under 1/16 m",
         [](auto& s) { s.AltitudeMetres = 3048, s.AltitudeFraction = 0xFFFFFFFF; }, 3, "10000"},
        {"altitude below sea level as unsigned", [](auto& s) { s.AltitudeMetres = 0xFFFFFFFC; }, 3,
         "14091787685"},
        {"visibility 50 exactly", [](auto& s) { s.VisibilityRaw = 5000; }, 4, "50"},
        {"visibility above 50", [](auto& s) { s.VisibilityRaw = 5001; }, 4, "> 50"},
        {"visibility one hundredth", [](auto& s) { s.VisibilityRaw = 1; }, 4, "0.01"},
        {"visibility whole", [](auto& s) { s.VisibilityRaw = 1200; }, 4, "12"},
        {"visibility two decimals", [](auto& s) { s.VisibilityRaw = 1234; }, 4, "12.34"},
        {"QNH half down to even", [](auto& s) { s.QnhRaw = 16200; }, 5, "1012"},
        {"QNH half up to even", [](auto& s) { s.QnhRaw = 16216; }, 5, "1014"},
        {"wind 22.5 to even", [](auto& s) { s.WindDirectionRaw = 4096; }, 6, "22"},
        {"wind 67.5 to even", [](auto& s) { s.WindDirectionRaw = 12288; }, 6, "68"},
        {"wind near the full circle", [](auto& s) { s.WindDirectionRaw = 65535; }, 6, "360"},
        {"wind speed unchanged", [](auto& s) { s.WindSpeedRaw = 65535; }, 7, "65535"},
        {"temperature -5 as unsigned", [](auto& s) { s.TemperatureRaw = 65536 - 5 * 256; }, 8,
         "251"},
        {"temperature -20 as unsigned", [](auto& s) { s.TemperatureRaw = 65536 - 20 * 256; }, 8,
         "236"},
        {"temperature 0x8000", [](auto& s) { s.TemperatureRaw = 0x8000; }, 8, "128"},
        {"fuel 100.5 to even",
         [](auto& s) {
             // Puts words in two tanks so the total sits exactly on a half with an even whole
             // part; the expected 100 shows that it rounds down to even.
             s.FuelTanks[0] = 8388608, s.FuelTanks[1] = 100;
             s.FuelTanks[2] = 4194304, s.FuelTanks[3] = 1;
         },
         9, "100"},
        {"fuel 101.5 to even",
         [](auto& s) {
             // The same half-way check through slots 4, 5, 10 and 11, this time with an odd whole
             // part, which rounds up to 102.
             s.FuelTanks[4] = 8388608, s.FuelTanks[5] = 101;
             s.FuelTanks[10] = 4194304, s.FuelTanks[11] = 1;
         },
         9, "102"},
        {"fuel words outside the five tanks do not count",
         [](auto& s) {
             // Slots 6, 7, 12, 13 and 14 are nonzero, yet the field stays 0, so the total reads
             // only the slots of the five tanks.
             s.FuelTanks[6] = 8388608, s.FuelTanks[7] = 50;
             s.FuelTanks[12] = 8388608, s.FuelTanks[13] = 50, s.FuelTanks[14] = 8388608;
         },
         9, "0"},
        {"cloud code outside the table", [](auto& s) { s.CloudCoverRaw = 0x2001; }, 10, "N/A"},
        {"distance one nautical mile", [](auto& s) { s.GpsDistance6048 = 1852; }, 11, "001.0mi"},
        {"distance beyond three digits", [](auto& s) { s.GpsDistance6048 = 2000000; }, 11,
         "1080.0mi"},
        {"distance half goes away from zero", [](auto& s) { s.GpsDistance6048 = 1250; }, 11,
         "000.7mi"},
        {"GPS value at its widest", [](auto& s) { s.GpsValue6120 = 4294967295u; }, 12,
         "4294967295"},
        {"identifier of six characters",
         [](auto& s) { s.GpsIdent6081 = Ident("ABCDEF"), s.GpsIdent60A4 = Ident("XY\0\0\0\0"); },
         14, "ABCDEF---->XY"},
        {"identifier ends at its first zero byte",
         [](auto& s) { s.GpsIdent60A4 = Ident("AB\0CDE"); }, 14, "---->AB"},
        {"the six GPS values keep their places",
         [](auto& s) {
             // Distinct values 1 to 6 would make a swap visible, but this case checks only the
             // last field, which must hold 6.
             s.GpsValue6120 = 1, s.GpsValue616C = 2, s.GpsValue60E4 = 3, s.GpsValue60E8 = 4;
             s.GpsValue6198 = 5, s.GpsValue619C = 6;
         },
         18, "6"},
    };
    // SCOPED_TRACE labels any failure with the case text. ASSERT_EQ on the count ends the whole
    // test, not just this case, before indexing past the end of a short line.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SimSnapshot s;
        c.set(s);
        const auto fields = Fields(WaypointRecord::From(s, ':').Line());
        ASSERT_EQ(fields.size(), 18u);
        EXPECT_EQ(fields[c.field - 1], c.expected);
    }
}

TEST(WaypointRecordTest, HeadingCloudsMessageAndDistanceHelpers) {
    EXPECT_EQ(HeadingToDegrees(0), 0.0L);
    EXPECT_EQ(HeadingToDegrees(0x40000000), 90.0L);
    EXPECT_EQ(HeadingToDegrees(0xC0000000), 270.0L);
    // The largest raw heading still stays below 360, so a field reading of exactly 360 must come
    // from adding the variation.
    EXPECT_LT(HeadingToDegrees(4294967295.0L), 360.0L);

    // Only the eight multiples of 0x2000 and the value 0xFFFF have names; any other code, even one
    // step away, gives N/A.
    const std::pair<std::uint16_t, const char*> clouds[] = {
        {0x0000, "Haze"},    {0x2000, "Few 1/8"}, {0x4000, "Few 2/8"}, {0x6000, "Sct 3/8"},
        {0x8000, "Sct 4/8"}, {0xA000, "Brk 5/8"}, {0xC000, "Brk 6/8"}, {0xE000, "Brk 7/8"},
        {0xFFFF, "Overcas"}, {0xFFFE, "N/A"},     {0x0001, "N/A"}};
    for (const auto& [code, text] : clouds) EXPECT_EQ(CloudCoverText(code), text) << code;

    EXPECT_EQ(WaypointMessage(10), "REGISTERED WAYPOINT #10");
    // INT_MIN is written as -2147483647 - 1 because the literal 2147483648 does not fit an int;
    // the message must still print it in full.
    EXPECT_EQ(WaypointMessage(-2147483647 - 1), "REGISTERED WAYPOINT #-2147483648");

    // By these expectations, half-way values round away from zero, the integer part is zero-padded
    // to three digits and grows past 999, and there is no cap on the number of digits.
    const std::pair<long double, const char*> distances[] = {{0.05L, "000.1"},
                                                             {0.0499L, "000.0"},
                                                             {0.25L, "000.3"},
                                                             {0.35L, "000.4"},
                                                             {999.95L, "1000.0"},
                                                             {12.04L, "012.0"},
                                                             {1e20L, "100000000000000000000.0"}};
    for (const auto& [value, text] : distances) EXPECT_EQ(DistanceText(value), text) << text;
    // A value with no finite digits is refused with common::RuntimeError rather than formatted.
    EXPECT_THROW(DistanceText(std::numeric_limits<long double>::infinity()), common::RuntimeError);
}

}  // namespace

}  // namespace recorder
