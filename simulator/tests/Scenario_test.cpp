/*
 * Checks the scenario parser against text it must accept and text it must reject. ParseAssignment
 * turns one NAME=VALUE into an offset and the little-endian bytes to write there. ParseScenario
 * reads whole lines into steps ordered by second, and LoadScenario does the same for a file. A
 * failure comes as a RuntimeError whose message is compared word for word, so any change to a
 * message's wording must change the cases here too.
 */
#include "simulator/core/Scenario.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "common/core/RuntimeError.h"
#include "common/tests/Fixtures.h"

namespace simulator {

namespace {

using testing::StrEq;
using testing::ThrowsMessage;
using Bytes = std::vector<std::uint8_t>;

// The double's eight bytes as they lie in memory, compared with what a GpsDistance assignment
// yields.
Bytes DoubleBytes(double value) {
    Bytes bytes(8);
    std::memcpy(bytes.data(), &value, 8);
    return bytes;
}

TEST(AssignmentTest, PlacesEachValueAtItsOffsetInItsWidth) {
    struct Case {
        const char* text;
        std::uint32_t offset;
        Bytes bytes;
    };
    // Integers are stored little-endian in the width the name implies. QnhRaw=16208 is 0x3F50,
    // giving {0x50, 0x3F}, and TemperatureRaw=-1280 is 0xFB00 in two's complement. Two bytes take
    // both a signed and an unsigned value, so -32768 and 0xFFFF both pass. FuelTanks words are
    // four bytes apart: index 14 sits at 0x0B74 + 14 * 4 = 0x0BAC. GpsIdent text is padded with
    // zeros to six bytes, and six characters leave no closing zero.
    const Case cases[] = {
        {"ClockHour=14", 0x023B, {14}},
        {"ClockMinute=59", 0x023C, {59}},
        {"HeadingRaw=0x40000000", 0x0580, {0, 0, 0, 0x40}},
        {"QnhRaw=16208", 0x0EC6, {0x50, 0x3F}},
        {"TemperatureRaw=-1280", 0x0F42, {0x00, 0xFB}},  // -5 degrees
        {"TemperatureRaw=-32768", 0x0F42, {0x00, 0x80}},
        {"CloudCoverRaw=0xFFFF", 0x0EA6, {0xFF, 0xFF}},
        {"FuelTanks[0]=8388608", 0x0B74, {0, 0, 0x80, 0}},
        {"FuelTanks[14]=1", 0x0BAC, {1, 0, 0, 0}},
        {"AltitudeMetres=-4", 0x0574, {0xFC, 0xFF, 0xFF, 0xFF}},
        {"GpsDistance6048=25000.5", 0x6048, DoubleBytes(25000.5)},
        {"GpsDistance6048=1852", 0x6048, DoubleBytes(1852)},
        {"GpsIdent6081=ALPHA", 0x6081, {'A', 'L', 'P', 'H', 'A', 0}},
        {"GpsIdent60A4=SIXSIX", 0x60A4, {'S', 'I', 'X', 'S', 'I', 'X'}},
        {"GpsIdent60A4=", 0x60A4, {0, 0, 0, 0, 0, 0}},
        {"GpsValue616C=4294967295", 0x616C, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"0x3210:4=0x103BD", 0x3210, {0xBD, 0x03, 0x01, 0x00}},
        {"0xFFFF:1=255", 0xFFFF, {0xFF}},
        {"0x0:8=-1", 0, Bytes(8, 0xFF)},
        {"0x32fa:2=5", 0x32FA, {5, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Assignment a = ParseAssignment(c.text);
        EXPECT_EQ(a.offset, c.offset);
        EXPECT_EQ(a.bytes, c.bytes);
    }
}

TEST(ScenarioTest, ReadsStepsInTheOrderTheyFallDue) {
    // Comment lines and blank or whitespace-only lines still count toward line numbers. A '#'
    // after whitespace starts a comment, and tabs or runs of spaces separate words.
    const common::Lines lines = {
        "# a flight",
        "",
        "5 press end",
        "0  set ClockHour=14\tClockMinute=5   # departure",
        "   ",
        "5 set GpsValue616C=2",
        "2 press waypoint",
        "0 set GpsIdent6081=A#B",
    };
    const auto steps = ParseScenario(lines);
    ASSERT_EQ(steps.size(), 5u);
    struct Expect {
        std::uint32_t second;
        int line;
        bool press;
        HotKey key;
        std::size_t assignments;
    };
    const Expect expected[] = {
        {0, 4, false, HotKey::Waypoint, 2}, {0, 8, false, HotKey::Waypoint, 1},
        {2, 7, true, HotKey::Waypoint, 0},  {5, 3, true, HotKey::End, 0},
        {5, 6, false, HotKey::Waypoint, 1},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(steps[i].second, expected[i].second);
        EXPECT_EQ(steps[i].line, expected[i].line);
        EXPECT_EQ(steps[i].press, expected[i].press);
        // A set step's key is left unchecked; it is compared only for press steps.
        if (steps[i].press) {
            EXPECT_EQ(steps[i].key, expected[i].key);
        }
        EXPECT_EQ(steps[i].assignments.size(), expected[i].assignments);
    }
    // A "#" inside a word is part of the value.
    EXPECT_EQ(steps[1].assignments[0].bytes, (Bytes{'A', '#', 'B', 0, 0, 0}));
}

TEST(ScenarioTest, ALineItCannotReadIsNamedWithWhatIsWrong) {
    struct Case {
        const char* line;
        const char* message;
    };
    const Case cases[] = {
        {"x set ClockHour=1", "line 2: 'x' is not a whole number of seconds"},
        {"-1 set ClockHour=1", "line 2: '-1' is not a whole number of seconds"},
        {"4294967296 press end", "line 2: '4294967296' is not a whole number of seconds"},
        {"3", "line 2: a step needs 'set' or 'press' after the second"},
        {"3 wait", "line 2: 'wait' is neither 'set' nor 'press'"},
        {"3 set", "line 2: 'set' needs at least one NAME=VALUE"},
        {"3 set ClockHour", "line 2: 'ClockHour' is not NAME=VALUE"},
        {"3 set =5", "line 2: '=5' is not NAME=VALUE"},
        {"3 set Altitude=5", "line 2: 'Altitude' is not a sampled value nor 0xOFFSET:SIZE"},
        {"3 set clockhour=5", "line 2: 'clockhour' is not a sampled value nor 0xOFFSET:SIZE"},
        {"3 set ClockHour=256", "line 2: 256 does not fit in 1 byte"},
        {"3 set QnhRaw=-32769", "line 2: -32769 does not fit in 2 bytes"},
        {"3 set GpsValue616C=0x100000000", "line 2: 0x100000000 does not fit in 4 bytes"},
        {"3 set QnhRaw=1013.25", "line 2: '1013.25' is not a decimal or 0x hexadecimal integer"},
        {"3 set QnhRaw=+5", "line 2: '+5' is not a decimal or 0x hexadecimal integer"},
        {"3 set QnhRaw=", "line 2: '' is not a decimal or 0x hexadecimal integer"},
        {"3 set GpsDistance6048=far", "line 2: 'far' is not a decimal number"},
        {"3 set GpsDistance6048=inf", "line 2: 'inf' is not a decimal number"},
        {"3 set GpsIdent6081=TOOLONG", "line 2: 'TOOLONG' is longer than 6 characters"},
        {"3 set FuelTanks=5", "line 2: 'FuelTanks' takes a word index, as in FuelTanks[2]"},
        {"3 set FuelTanks[15]=5", "line 2: FuelTanks has words 0 to 14"},
        {"3 set FuelTanks[x]=5", "line 2: 'FuelTanks[x]' is not NAME[index]"},
        {"3 set ClockHour[0]=5", "line 2: 'ClockHour[0]' takes no index"},
        {"3 set 0x3210:3=1", "line 2: '0x3210:3': the size must be 1, 2, 4 or 8"},
        {"3 set 0xG:4=1", "line 2: '0xG:4': the offset is not hexadecimal"},
        {"3 set 0xFFFE:4=1", "line 2: '0xFFFE:4' passes the end of the offset space"},
        {"3 set 0x3210:4=1 Wind=2", "line 2: 'Wind' is not a sampled value nor 0xOFFSET:SIZE"},
        {"3 press", "line 2: 'press' takes one key: waypoint or end"},
        {"3 press start", "line 2: 'press' takes one key: waypoint or end"},
        {"3 press end now", "line 2: 'press' takes one key: waypoint or end"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // ThrowsMessage needs a callable, so the parse is wrapped in a lambda, and StrEq demands
        // the whole message.
        EXPECT_THAT(
            [&] {
                ParseScenario({"# first line is fine", c.line, "9 press end"});
            },
            ThrowsMessage<common::RuntimeError>(StrEq(c.message)));
    }
}

TEST(ScenarioTest, TheSampleFlightReadsAndEndsWithTheEndKey) {
    const auto steps = LoadScenario(common::FixturePath("three_waypoint_flight.txt"));
    int waypoints = 0;
    // A bool adds as 0 or 1, so only press steps of the waypoint key count.
    for (const auto& s : steps) waypoints += s.press && s.key == HotKey::Waypoint;
    EXPECT_EQ(waypoints, 3);
    // ASSERT stops the test on an empty scenario, so back() is never taken on an empty vector.
    ASSERT_FALSE(steps.empty());
    EXPECT_TRUE(steps.back().press);
    EXPECT_EQ(steps.back().key, HotKey::End);
}

TEST(ScenarioTest, AMissingFileCannotBeOpened) {
    EXPECT_THAT(
        [] { LoadScenario("/nonexistent/flight.txt"); },
        ThrowsMessage<common::RuntimeError>(StrEq("Cannot open file /nonexistent/flight.txt")));
}

}  // namespace

}  // namespace simulator
